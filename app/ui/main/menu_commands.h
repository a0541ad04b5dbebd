#pragma once
// What every item of the menu bar and the popup menus does: one method per item, found by the item's
// name in the menu layout ("mnuFile(2)", "poplstBank(0)"). The Qt menus only bind their actions to
// Run(); the windows a command opens come through CommandWindows, so every command runs without a
// window in the tests.
#include "app/core/bank/sbk_file_finder.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/text_clipboard.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/browser/browser_commands.h"
#include "app/ui/main/main_controller.h"
#include "app/ui/main/main_model.h"
#include "app/ui/main/window_host.h"
#include "app/ui/main/window_parts.h"
#include "app/ui/wave_parameters/wave_parameter_editor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kestravo {

// The keys held while an item was chosen.
struct CommandModifiers {
    bool shift = false;
};

// A program of the desktop: the command that starts it ("" when none is installed) and, for the
// message, what was looked for.
struct DesktopProgram {
    std::string command;
    std::string tried;
};

// The windows and desktop services the commands open; the Qt main window gives its own.
class CommandWindows {
public:
    virtual ~CommandWindows() = default;
    // "&Exit": the main window closes as by its close box (the close asks first).
    virtual void CloseMainWindow() = 0;
    // The slot map and the memory planner: one window each, not modal; a second choice raises it.
    virtual void OpenSlotMap() = 0;
    virtual void OpenMemoryPlan() = 0;
    virtual void ShowAboutBox() = 0;
    virtual void ShowSbkInfo(const std::string& file) = 0;
    // "Set Wave Parameters": not modal, the main window takes no input while it is open. `applied`
    // after each Apply, `help` on F1.
    virtual void OpenWaveParameters(WaveParameterEditor editor, std::function<void()> applied,
                                    std::function<void()> help) = 0;
    // "Instrument Index" and "Bank Index": not modal; `chosen` gets the value of OK.
    virtual void OpenInstrumentIndex(int value, std::function<void(int16_t)> chosen) = 0;
    virtual void OpenBankIndex(int value, std::function<void(int16_t)> chosen) = 0;
    // False when the program could not be started.
    virtual bool StartProgram(const std::string& commandLine, const std::string& file) = 0;
    // A sound mixer of the desktop that is installed.
    virtual DesktopProgram DesktopMixer() const = 0;
    virtual TextClipboard& Clipboard() = 0;
    // "Render Song through the Bank ...": the render with its progress and Cancel.
    virtual void RenderSong(SongRenderCommand& command) = 0;
};

// "Could not start that application !", the command tried and the file it was given.
std::string CannotStartMessage(const std::string& commandLine, const std::string& file);

struct CommandParts {
    MainModel& model;
    MainController& controller;
    const TalmironApi& talmiron;
    UserPrompts& prompts;
    HelpViewer& help;
    WindowParts parts;
    SbkFileFinder& finder; // FindSbkFile for the imported bank files
    CommandWindows& windows;
};

class MenuCommands {
public:
    explicit MenuCommands(CommandParts parts);
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    // The command of the item; false for an item without one (separators, "Close", the emulation
    // submenu's item).
    bool Run(const std::string& itemName, CommandModifiers modifiers = {});
    bool Has(const std::string& itemName) const { return commands_.count(itemName) != 0; }
    // The drives the folder popup shows now (its places 3 and up), as the menu states were computed.
    void SetShownDrives(std::vector<std::string> drives) { drives_ = std::move(drives); }

    // File
    void NewBankfile();
    void OpenBankfile();
    void SaveBankfile();
    void SaveBankfileAs();
    void ExportPatchlist();
    void ExportSoundFont2();
    void ImportLinuxBankFile();
    void ExportLinuxBankFile();
    void RenderSong();
    void OpenRecentFile(int place);
    void Exit();
    // Edit
    void Undo();
    void Redo();
    // Utilities and Help
    void SoundMixer();
    void ToggleVirtualKeyboard();
    void SlotMap();
    void MemoryPlanner();
    // "Upload whole virtual Bank": every entry, whether or not its slot holds it already.
    void UploadWholeVirtualBank();
    void UsingHelp();
    void HelpIndex();
    void AboutBox();
    // poplstBank
    // The entries whose slot does not hold them already; with Shift, every entry (also Ctrl+U and
    // Ctrl+Shift+U).
    void UploadVirtualBank(CommandModifiers modifiers);
    void DeleteEntries();
    void SetPatchIndex();
    void SetBankIndex();
    void SetWaveParameters();
    void CopySysExToClipboard();
    void SaveSysExAsFile();
    // poplstInstr
    void AddEntries(bool withIndex);
    void ReplaceEntries();
    // poplstAWE, poplstAWEem
    void Awe32Item(Awe32MenuItem item, CommandModifiers modifiers);
    void SynthEmulation(int emulation);
    // poplstFX
    void LoadFxSettingToCard();
    void CreateFxSet();
    void DeleteFxSet();
    // poplstDir: the default paths (0 SBK/WAV, 1 AWB) and the drive places from 0
    void ShowDefaultPath(int path);
    void ShowDrivePlace(int place);
    // poplstSBK
    void DisplayFileInfo();
    void EditFile();
    void LoadSbk();

private:
    using Command = std::function<void(CommandModifiers)>;
    void Add(const std::string& itemName, std::function<void()> command);
    void AddWithModifiers(const std::string& itemName, Command command);
    void StartConfiguredProgram(const std::string& commandLine, const std::string& file = "");
    // Changes the browser folder under an empty status text; tells the user when it cannot be shown.
    void ChangeFolder(const std::function<FolderChange()>& change, const std::string& path);
    BrowserCommands& browser() { return *p_.parts.browser; }

    CommandParts p_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> drives_;
};

} // namespace kestravo
