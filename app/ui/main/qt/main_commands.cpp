#include "main_commands.h"

#include "about_box.h"
#include "bank_entry.h"
#include "bnk_commands.h"
#include "contracts/sbwin_ini.h"
#include "desktop_mixer.h"
#include "entry_text.h"
#include "external_program.h"
#include "index_dialogs.h"
#include "instrument_list.h"
#include "main_menus.h"
#include "main_window.h"
#include "memory_plan_window.h"
#include "patch_list.h"
#include "patch_list_export.h"
#include "platform/text_helpers.h"
#include "qt_clipboard.h"
#include "slot_map_window.h"
#include "sysex_file.h"
#include "sysex_text.h"
#include "text_case.h"
#include "wave_parameters_dialog.h"

#include <QAction>
#include <QDialog>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>

namespace kestravo::ui {

namespace {

constexpr const char* kCannotStart = "Could not start that application !";

// The fonts a bank file names are found as the bank file's loader finds them, then by the reference
// search; the names of their presets come from the browser's reading of a font.
void ImportLinuxBankFile(MainContext& c) {
    bnk::ImportSources sources;
    sources.searchFolders = bnk::LoaderSearchFolders();
    sources.finder = &static_cast<MainWindow*>(c.window)->sbkFileFinder();
    sources.presets = [&c](const std::string& font) {
        return LoadInstrumentList(font, c.talmiron, c.model.status, 0);
    };
    bnk::ImportBankFile(c.prompts, c.controller.bankFile(), sources, c.model.defaultPaths[0]);
}

void ConnectFileMenu(MainContext& c) {
    MainMenus& menus = c.menus;
    menus.OnTriggered("mnuFile(0)", [&c] { c.controller.services().NewBankfile(); });
    menus.OnTriggered("mnuFile(1)", [&c] { c.controller.services().OpenBankDialog(); });
    menus.OnTriggered("mnuFile(2)", [&c] { c.controller.services().SaveBankfile(); });
    menus.OnTriggered("mnuFile(3)", [&c] { c.controller.services().SaveBankfileAs(); });
    menus.OnTriggered("mnuFile(5)", [&c] {
        // The bank panel selects bank 0 when it lists the banks at load.
        const int bank = std::max(0, c.model.bankCombo.selectedBank());
        ExportPatchList(c.talmiron, c.prompts, c.model.status,
                        {c.model.state.currentBankFile, bank, TodayShortDate(),
                         BankDialogFolder(c.model.state.currentBankFile, c.model.defaultPaths[1])});
    });
    menus.OnTriggered(kExportSf2Item, [&c] { c.controller.sf2Export().Run(); });
    menus.OnTriggered(kImportBnkItem, [&c] { ImportLinuxBankFile(c); });
    menus.OnTriggered(kExportBnkItem, [&c] {
        bnk::ExportBankFile(c.prompts, c.model.bankList, c.model.state.currentBankFile,
                            BankDialogFolder(c.model.state.currentBankFile, c.model.defaultPaths[1]));
    });
    menus.OnTriggered(kRenderSongItem, [&c] { c.controller.songRender().Run(); });
    for (int place = 1; place <= RecentFiles::kPlaces; ++place)
        menus.OnTriggered(MenuItemName("mnuFile", 6 + place),
                          [&c, place] { c.controller.services().OpenRecentFile(place); });
    menus.OnTriggered("mnuFile(14)", [&c] { c.window->close(); });
}

void ConnectEditMenu(MainContext& c) {
    MainMenus& menus = c.menus;
    menus.OnTriggered(kUndoItem, [&c] { c.controller.history().Undo(); });
    menus.OnTriggered(kRedoItem, [&c] { c.controller.history().Redo(); });
    QAction* redo = menus.Item(kRedoItem);
    redo->setShortcuts({redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
}

// The slot map and the planner: one window each, not modal, gone when closed.
template <class Make>
void OpenOnce(MainContext& c, const char* objectName, Make make) {
    if (auto* open = c.window->findChild<QDialog*>(objectName)) {
        open->raise();
        open->activateWindow();
        return;
    }
    QDialog* window = make();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void OpenSlotMap(MainContext& c) {
    OpenOnce(c, "frmSlotMap", [&c] {
        SlotMapContext context{c.talmiron, c.model.bankList, c.model.bankCombo,
                               [&c](int entry) {
                                   BankListModel& list = c.model.bankList;
                                   list.SelectAll(false);
                                   list.setSelected(entry, true);
                                   list.setCurrentIndex(entry);
                                   c.controller.bank().EntryChosen();
                               },
                               [&c](int program, int bank) { c.parts.keyboard->SelectKeyboardInstrument(program, bank); }};
        return static_cast<QDialog*>(new SlotMapWindow(std::move(context), c.window));
    });
}

void OpenMemoryPlan(MainContext& c) {
    OpenOnce(c, "frmMemoryPlan", [&c] {
        return static_cast<QDialog*>(new MemoryPlanWindow(c.talmiron, c.model.bankList, c.model.bankCombo, c.window));
    });
}

void ConnectUtilitiesAndHelp(MainContext& c) {
    MainMenus& menus = c.menus;
    menus.OnTriggered("mnuUtil(0)", [&c] { StartSoundMixer(c); });
    menus.OnTriggered("mnuUtil(2)", [&c] {
        KeyboardControl& keyboard = *c.parts.keyboard;
        if (keyboard.keyboardOpen())
            keyboard.CloseKeyboard();
        else
            keyboard.OpenKeyboard();
    });
    menus.OnTriggered(kSlotMapItem, [&c] { OpenSlotMap(c); });
    menus.OnTriggered(kMemoryPlanItem, [&c] { OpenMemoryPlan(c); });
    menus.OnTriggered("mnuHelp(0)",
                      [&c] { c.help.WinHelp(c.model.state.files.helpFile, HelpCommand::HelpOnHelp, 0); });
    menus.OnTriggered("mnuHelp(1)",
                      [&c] { c.help.WinHelp(c.model.state.files.helpFile, HelpCommand::Index, 0); });
    menus.OnTriggered("mnuHelp(3)", [&c] { ShowAboutBox(c.dialogOwner, c.talmiron, c.model.state.files); });
}

// "Set Wave Parameters" for the current entry, which becomes the only selected one: the main
// window stays disabled while the dialog is open, and a change is an upload request.
void OpenWaveParameters(MainContext& c) {
    BankListModel& list = c.model.bankList;
    if (list.currentIndex() < 0 || !BankEntry(list.text(list.currentIndex())).isWave())
        return;
    list.ReduceSelectionToCurrent();
    c.model.status.SetStatus("", false);
    WaveParameterEditor editor(c.model.waveSets, BankEntry(list.text(list.currentIndex())).parameterSetKey(),
                               c.model.soundFontParameters);
    WaveDialogActions actions;
    actions.applied = [&c] { c.controller.bank().WaveParametersApplied(); };
    actions.help = [&c] {
        c.help.WinHelp(c.model.state.files.helpFile, HelpCommand::Context, kHelpWaveParameters);
    };
    auto* window = static_cast<MainWindow*>(c.window);
    auto* dialog = new WaveParametersDialog(std::move(editor), std::move(actions), window);
    window->SetInputEnabled(false);
    QObject::connect(dialog, &QDialog::finished, window, [window] { window->SetInputEnabled(true); });
    window->CenterDialog(dialog, false);
    dialog->show();
    c.model.status.SetStatus("", true);
}

void ConnectBankPopups(MainContext& c) {
    MainMenus& menus = c.menus;
    auto upload = [&c] { c.controller.upload().UploadOnCommand(); };
    menus.OnTriggered("poplstBank(0)", upload);
    VirtualBank& bank = c.controller.bank();
    menus.OnTriggered("poplstBank(2)", [&bank] { bank.DeleteEntries(); });
    // The index dialogs open without being modal; the main window takes no input while they are
    // open. Both items are enabled only with a current entry.
    menus.OnTriggered("poplstBank(3)", [&c, &bank] {
        c.model.bankList.ReduceSelectionToCurrent();
        if (c.model.bankList.currentIndex() < 0)
            return;
        const int patch = BankEntry(c.model.bankList.text(c.model.bankList.currentIndex())).patch();
        IndexDialog::Open(IndexKind::Instrument, patch, c.dialogOwner,
                          [&bank](int16_t value) { bank.SetPatchIndex(value); });
    });
    menus.OnTriggered("poplstBank(4)", [&c, &bank] {
        if (c.model.bankList.currentIndex() < 0)
            return;
        const int index = BankEntry(c.model.bankList.text(c.model.bankList.currentIndex())).bank();
        IndexDialog::Open(IndexKind::Bank, index, c.dialogOwner,
                          [&bank](int16_t value) { bank.SetBankIndex(value); });
    });
    menus.OnTriggered("poplstBank(5)", [&c] { OpenWaveParameters(c); });
    menus.OnTriggered("poplstBank(7)", [&c] {
        QtClipboard clipboard;
        CopySysExToClipboard(c.model.state.currentBankFile, c.model.state.files.settingsFile, clipboard,
                             c.prompts);
    });
    menus.OnTriggered(kSaveSysExItem, [&c] {
        SaveSysExFile(c.model.state.currentBankFile, c.model.state.files.settingsFile, c.prompts,
                      BankDialogFolder(c.model.state.currentBankFile, c.model.defaultPaths[1]));
    });

    // The entry operations run under an empty status text (the hourglass) themselves.
    menus.OnTriggered("poplstInstr(0)",
                      [&c, &bank] { bank.AddEntries(c.browser.ChosenInstruments(), false); });
    menus.OnTriggered("poplstInstr(1)",
                      [&c, &bank] { bank.AddEntries(c.browser.ChosenInstruments(), true); });
    menus.OnTriggered("poplstInstr(2)", [&c, &bank] { bank.ReplaceEntries(c.browser.ChosenInstruments()); });

    Awe32Panel& panel = c.controller.awe32();
    const std::pair<int, Awe32MenuItem> items[] = {
        {0, Awe32MenuItem::UploadVirtualBank}, {1, Awe32MenuItem::RefreshBank},
        {2, Awe32MenuItem::ClearBank},         {3, Awe32MenuItem::LoadSbkFile},
        {6, Awe32MenuItem::RefreshAllBanks},   {7, Awe32MenuItem::ClearAllUserBanks}};
    for (const auto& [position, item] : items)
        menus.OnTriggered(MenuItemName("poplstAWE", position),
                          [&panel, item = item] { panel.MenuItemChosen(item); });
    for (int emulation = 0; emulation < 4; ++emulation)
        menus.OnTriggered(MenuItemName("poplstAWEem", emulation),
                          [&panel, emulation] { panel.EmulationChosen(emulation); });
}

void ConnectFxPopup(MainContext& c) {
    MainMenus& menus = c.menus;
    FxFactory& fx = c.controller.fx().factory();
    menus.OnTriggered("poplstFX(0)", [&fx] { fx.LoadSettingToCard(); });
    menus.OnTriggered("poplstFX(2)", [&fx] { fx.CreateSet(); });
    menus.OnTriggered("poplstFX(3)", [&fx] { fx.DeleteSet(); });
}

} // namespace

void StartConfiguredProgram(MainContext& context, const std::string& commandLine, const std::string& file) {
    if (!StartExternalProgram(QString::fromStdString(commandLine), QString::fromStdString(file)))
        context.prompts.ShowMessage(CannotStartMessage(commandLine, file));
}

std::string CannotStartMessage(const std::string& commandLine, const std::string& file) {
    const std::string tried = commandLine.empty() ? "(no program is set)" : commandLine;
    return std::string(kCannotStart) + "\n" + tried + (file.empty() ? "" : " " + file);
}

void StartSoundMixer(MainContext& context) {
    const std::string configured = platform::ReadProfileText(
        contracts::sbwin::kGeneralSection, contracts::sbwin::kMixerKey, "", contracts::sbwin::kFile);
    if (!TrimBlanks(configured).empty()) {
        StartConfiguredProgram(context, configured);
        return;
    }
    const QString desktop = DesktopMixerCommand(InstalledInPath);
    if (desktop.isEmpty()) {
        context.prompts.ShowMessage(std::string(kCannotStart) + "\n" + kDesktopMixers);
        return;
    }
    StartConfiguredProgram(context, desktop.toStdString());
}

void ConnectMenuCommands(MainContext& context) {
    ConnectFileMenu(context);
    ConnectEditMenu(context);
    ConnectUtilitiesAndHelp(context);
    ConnectBankPopups(context);
    ConnectBrowserPopups(context);
    ConnectFxPopup(context);
}

} // namespace kestravo::ui
