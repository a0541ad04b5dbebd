#pragma once
// The windows and desktop services the menu commands open, as the Qt main window shows them.
#include "app/core/common/qt/qt_clipboard.h"
#include "app/ui/main/menu_commands.h"

namespace kestravo::ui {

class MainWindow;

class QtCommandWindows : public CommandWindows {
public:
    QtCommandWindows(MainWindow& window, const TalmironApi& talmiron);

    void CloseMainWindow() override;
    void OpenSlotMap() override;
    void OpenMemoryPlan() override;
    void ShowAboutBox() override;
    void ShowSbkInfo(const std::string& file) override;
    void OpenWaveParameters(WaveParameterEditor editor, std::function<void()> applied,
                            std::function<void()> help) override;
    void OpenInstrumentIndex(int value, std::function<void(int16_t)> chosen) override;
    void OpenBankIndex(int value, std::function<void(int16_t)> chosen) override;
    // The command line started without a shell, the file as its last argument when given.
    bool StartProgram(const std::string& commandLine, const std::string& file) override;
    DesktopProgram DesktopMixer() const override;
    TextClipboard& Clipboard() override { return clipboard_; }
    void RenderSong(SongRenderCommand& command) override;

private:
    MainWindow& window_;
    const TalmironApi& talmiron_;
    QtClipboard clipboard_;
};

} // namespace kestravo::ui
