#include "app/ui/main/qt/command_windows.h"

#include "app/export/song_render/qt/song_render_progress.h"
#include "app/planning/memory_plan/qt/memory_plan_window.h"
#include "app/planning/slot_map/qt/slot_map_window.h"
#include "app/ui/about/qt/about_box.h"
#include "app/ui/dialogs/qt/index_dialogs.h"
#include "app/ui/main/qt/desktop_mixer.h"
#include "app/ui/main/qt/external_program.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/sbk_info/qt/sbk_info_dialog.h"
#include "app/ui/wave_parameters/qt/wave_parameters_dialog.h"

#include <QDialog>

namespace kestravo::ui {

namespace {

// The slot map and the planner: one window each, not modal, gone when closed.
template <class Make>
void OpenOnce(QWidget* owner, const char* objectName, Make make) {
    if (auto* open = owner->findChild<QDialog*>(objectName)) {
        open->raise();
        open->activateWindow();
        return;
    }
    QDialog* window = make();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

} // namespace

QtCommandWindows::QtCommandWindows(MainWindow& window, const TalmironApi& talmiron)
    : window_(window), talmiron_(talmiron) {}

void QtCommandWindows::CloseMainWindow() {
    window_.close();
}

void QtCommandWindows::OpenSlotMap() {
    OpenOnce(&window_, "frmSlotMap", [this] {
        MainModel& model = window_.model();
        SlotMapContext context{talmiron_, model.bankList, model.bankCombo,
                               [this](int entry) { window_.controller().bank().EntryShownOnMap(entry); },
                               [this](int program, int bank) {
                                   window_.keyboard().SelectKeyboardInstrument(program, bank);
                               }};
        return static_cast<QDialog*>(new SlotMapWindow(std::move(context), &window_));
    });
}

void QtCommandWindows::OpenMemoryPlan() {
    OpenOnce(&window_, "frmMemoryPlan", [this] {
        MainModel& model = window_.model();
        return static_cast<QDialog*>(new MemoryPlanWindow(talmiron_, model.bankList, model.bankCombo, &window_));
    });
}

void QtCommandWindows::ShowAboutBox() {
    ui::ShowAboutBox(window_.dialogOwner(), talmiron_, window_.model().state.files);
}

void QtCommandWindows::ShowSbkInfo(const std::string& file) {
    ShowSbkInfoDialog(window_.dialogOwner(), talmiron_, window_.model().status, file);
}

void QtCommandWindows::OpenWaveParameters(WaveParameterEditor editor, std::function<void()> applied,
                                          std::function<void()> help) {
    auto* dialog =
        new WaveParametersDialog(std::move(editor), WaveDialogActions{std::move(applied), std::move(help)}, &window_);
    window_.SetInputEnabled(false);
    MainWindow* window = &window_;
    QObject::connect(dialog, &QDialog::finished, window, [window] { window->SetInputEnabled(true); });
    window_.CenterDialog(dialog, false);
    dialog->show();
}

void QtCommandWindows::OpenInstrumentIndex(int value, std::function<void(int16_t)> chosen) {
    IndexDialog::Open(IndexKind::Instrument, value, window_.dialogOwner(), std::move(chosen));
}

void QtCommandWindows::OpenBankIndex(int value, std::function<void(int16_t)> chosen) {
    IndexDialog::Open(IndexKind::Bank, value, window_.dialogOwner(), std::move(chosen));
}

bool QtCommandWindows::StartProgram(const std::string& commandLine, const std::string& file) {
    return StartExternalProgram(QString::fromStdString(commandLine), QString::fromStdString(file));
}

DesktopProgram QtCommandWindows::DesktopMixer() const {
    return {DesktopMixerCommand(InstalledInPath).toStdString(), kDesktopMixers};
}

void QtCommandWindows::RenderSong(SongRenderCommand& command) {
    RenderSongWithProgress(window_, command);
}

} // namespace kestravo::ui
