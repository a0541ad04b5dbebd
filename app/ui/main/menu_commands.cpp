/*
 * Binds the names of menu items to commands and runs them by lookup. The constructor fills the map
 * once; Run then finds a command by name and passes it the modifiers, which most commands ignore.
 * The commands read MainModel when they run and hand the work to the controller's parts, the
 * browser or CommandWindows, so little state is kept here. The exception is the list of shown
 * drives, which SetShownDrives must supply before a drive place can be turned into a letter.
 */
#include "app/ui/main/menu_commands.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/instrument_list.h"
#include "app/core/bank/sysex_file.h"
#include "app/core/bank/sysex_text.h"
#include "app/core/bnk/bnk_commands.h"
#include "app/core/common/text_case.h"
#include "app/export/patch_list/patch_list.h"
#include "app/export/patch_list/patch_list_export.h"
#include "app/ui/main/menu_layout.h"
#include "contracts/sbwin_ini.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kestravo {

namespace {
constexpr const char* kCannotStart = "Could not start that application !";
} // namespace

// An empty command is spelled out so that the user sees the setting is missing: with the file
// "a.wav" the second line reads "(no program is set) a.wav". Without a file no trailing blank is
// added.
std::string CannotStartMessage(const std::string& commandLine, const std::string& file) {
    const std::string tried = commandLine.empty() ? "(no program is set)" : commandLine;
    return std::string(kCannotStart) + "\n" + tried + (file.empty() ? "" : " " + file);
}

// p_ holds references to the model, the controller and the other services, so these must outlive
// this object. The lambdas capture this, which would point to the wrong object in a copy. The
// numbers in the names must match the menu layout, because the name is the only link between an
// item and its command.
MenuCommands::MenuCommands(CommandParts parts) : p_(parts) {
    Add("mnuFile(0)", [this] { NewBankfile(); });
    Add("mnuFile(1)", [this] { OpenBankfile(); });
    Add("mnuFile(2)", [this] { SaveBankfile(); });
    Add("mnuFile(3)", [this] { SaveBankfileAs(); });
    Add("mnuFile(5)", [this] { ExportPatchlist(); });
    Add(kExportSf2Item, [this] { ExportSoundFont2(); });
    Add(kImportBnkItem, [this] { ImportLinuxBankFile(); });
    Add(kExportBnkItem, [this] { ExportLinuxBankFile(); });
    Add(kRenderSongItem, [this] { RenderSong(); });
    // Places count from 1 here, so place 1 is mnuFile(7). The lambda takes the place by value, as
    // the loop variable is gone when the command runs.
    for (int place = 1; place <= RecentFiles::kPlaces; ++place) {
        Add(MenuItemName("mnuFile", 6 + place), [this, place] { OpenRecentFile(place); });
    }
    Add("mnuFile(14)", [this] { Exit(); });

    Add(kUndoItem, [this] { Undo(); });
    Add(kRedoItem, [this] { Redo(); });

    Add("mnuUtil(0)", [this] { SoundMixer(); });
    Add("mnuUtil(2)", [this] { ToggleVirtualKeyboard(); });
    Add(kSlotMapItem, [this] { SlotMap(); });
    Add(kMemoryPlanItem, [this] { MemoryPlanner(); });
    Add(kUploadWholeItem, [this] { UploadWholeVirtualBank(); });
    Add("mnuHelp(0)", [this] { UsingHelp(); });
    Add("mnuHelp(1)", [this] { HelpIndex(); });
    Add("mnuHelp(3)", [this] { AboutBox(); });

    AddWithModifiers("poplstBank(0)", [this](CommandModifiers modifiers) { UploadVirtualBank(modifiers); });
    Add("poplstBank(2)", [this] { DeleteEntries(); });
    Add("poplstBank(3)", [this] { SetPatchIndex(); });
    Add("poplstBank(4)", [this] { SetBankIndex(); });
    Add("poplstBank(5)", [this] { SetWaveParameters(); });
    Add("poplstBank(7)", [this] { CopySysExToClipboard(); });
    Add(kSaveSysExItem, [this] { SaveSysExAsFile(); });

    Add("poplstInstr(0)", [this] { AddEntries(false); });
    Add("poplstInstr(1)", [this] { AddEntries(true); });
    Add("poplstInstr(2)", [this] { ReplaceEntries(); });

    // Each menu position is paired with its item explicitly because the positions have a gap: 4
    // and 5 get no command.
    const std::pair<int, Awe32MenuItem> awe32Items[] = {
        {0, Awe32MenuItem::UploadVirtualBank}, {1, Awe32MenuItem::RefreshBank},
        {2, Awe32MenuItem::ClearBank},         {3, Awe32MenuItem::LoadSbkFile},
        {6, Awe32MenuItem::RefreshAllBanks},   {7, Awe32MenuItem::ClearAllUserBanks}};
    for (const auto& [position, item] : awe32Items) {
        // The item is copied by an init capture, since a structured binding cannot be captured
        // plainly in C++17.
        AddWithModifiers(MenuItemName("poplstAWE", position),
                         [this, item = item](CommandModifiers modifiers) { Awe32Item(item, modifiers); });
    }
    for (int emulation = 0; emulation < 4; ++emulation) {
        Add(MenuItemName("poplstAWEem", emulation), [this, emulation] { SynthEmulation(emulation); });
    }

    Add("poplstFX(0)", [this] { LoadFxSettingToCard(); });
    Add("poplstFX(2)", [this] { CreateFxSet(); });
    Add("poplstFX(3)", [this] { DeleteFxSet(); });

    for (int path = 0; path < 2; ++path) {
        Add(MenuItemName("poplstDir", path), [this, path] { ShowDefaultPath(path); });
    }
    // Place 0 is poplstDir(3) and place 9 is poplstDir(12). All ten get a command whether or not a
    // drive is shown there; ShowDrivePlace checks that when it runs.
    for (int place = 0; place < 10; ++place) {
        Add(MenuItemName("poplstDir", 3 + place), [this, place] { ShowDrivePlace(place); });
    }

    Add("poplstSBK(0)", [this] { DisplayFileInfo(); });
    Add("poplstSBK(1)", [this] { EditFile(); });
    Add("poplstSBK(2)", [this] { LoadSbk(); });
}

// Wraps the command in one that drops the modifiers, so the map holds a single type. Adding a name
// twice replaces the earlier command without notice.
void MenuCommands::Add(const std::string& itemName, std::function<void()> command) {
    commands_[itemName] = [command = std::move(command)](CommandModifiers) { command(); };
}

void MenuCommands::AddWithModifiers(const std::string& itemName, Command command) {
    commands_[itemName] = std::move(command);
}

// True means only that a command was found and called, not that it succeeded or that the user went
// through with it.
bool MenuCommands::Run(const std::string& itemName, CommandModifiers modifiers) {
    const auto found = commands_.find(itemName);
    if (found == commands_.end()) {
        return false;
    }
    found->second(modifiers);
    return true;
}

void MenuCommands::NewBankfile() {
    p_.controller.services().NewBankfile();
}

void MenuCommands::OpenBankfile() {
    p_.controller.services().OpenBankDialog();
}

void MenuCommands::SaveBankfile() {
    p_.controller.services().SaveBankfile();
}

void MenuCommands::SaveBankfileAs() {
    p_.controller.services().SaveBankfileAs();
}

void MenuCommands::ExportPatchlist() {
    const MainModel& m = p_.model;
    // The bank panel selects bank 0 when it lists the banks at load.
    const int bank = std::max(0, m.bankCombo.selectedBank());
    ExportPatchList(p_.talmiron, p_.prompts, p_.model.status,
                    {m.state.currentBankFile, bank, TodayShortDate(),
                     BankDialogFolder(m.state.currentBankFile, m.defaultPaths[1])});
}

void MenuCommands::ExportSoundFont2() {
    p_.controller.sf2Export().Run();
}

// The fonts a bank file names are found as the bank file's loader finds them, then by the reference
// search; the names of their presets come from the browser's reading of a font.
void MenuCommands::ImportLinuxBankFile() {
    bnk::ImportSources sources;
    sources.searchFolders = bnk::LoaderSearchFolders();
    sources.finder = &p_.finder;
    sources.presets = [this](const std::string& font) {
        return LoadInstrumentList(font, p_.talmiron, p_.model.status, 0);
    };
    // Importing is given the SBK/WAV default path, while the export below derives its folder from
    // the current bank file and the AWB path.
    bnk::ImportBankFile(p_.prompts, p_.controller.bankFile(), sources, p_.model.defaultPaths[0]);
}

void MenuCommands::ExportLinuxBankFile() {
    const MainModel& m = p_.model;
    bnk::ExportBankFile(p_.prompts, m.bankList, m.state.currentBankFile,
                        BankDialogFolder(m.state.currentBankFile, m.defaultPaths[1]));
}

void MenuCommands::RenderSong() {
    p_.windows.RenderSong(p_.controller.songRender());
}

void MenuCommands::OpenRecentFile(int place) {
    p_.controller.services().OpenRecentFile(place);
}

void MenuCommands::Exit() {
    p_.windows.CloseMainWindow();
}

void MenuCommands::Undo() {
    p_.controller.history().Undo();
}

void MenuCommands::Redo() {
    p_.controller.history().Redo();
}

// The mixer set in SBWIN.INI, else one of the desktop's.
void MenuCommands::SoundMixer() {
    const std::string configured = platform::ReadProfileText(
        contracts::sbwin::kGeneralSection, contracts::sbwin::kMixerKey, "", contracts::sbwin::kFile);
    // Trimming serves only the test, so a setting of nothing but blanks counts as unset; the
    // program is started with the text as it was read.
    if (!TrimBlanks(configured).empty()) {
        StartConfiguredProgram(configured);
        // A configured mixer that fails to start is reported, and the desktop's is not tried in
        // its place.
        return;
    }
    const DesktopProgram desktop = p_.windows.DesktopMixer();
    // Nothing was found to start, so the message names what was looked for instead of a command.
    if (desktop.command.empty()) {
        p_.prompts.ShowMessage(std::string(kCannotStart) + "\n" + desktop.tried);
        return;
    }
    StartConfiguredProgram(desktop.command);
}

void MenuCommands::StartConfiguredProgram(const std::string& commandLine, const std::string& file) {
    if (!p_.windows.StartProgram(commandLine, file)) {
        p_.prompts.ShowMessage(CannotStartMessage(commandLine, file));
    }
}

void MenuCommands::ToggleVirtualKeyboard() {
    KeyboardControl& keyboard = *p_.parts.keyboard;
    // The keyboard itself is asked, so there is no second flag here that could disagree with it.
    if (keyboard.keyboardOpen()) {
        keyboard.CloseKeyboard();
    } else {
        keyboard.OpenKeyboard();
    }
}

void MenuCommands::SlotMap() {
    p_.windows.OpenSlotMap();
}

void MenuCommands::MemoryPlanner() {
    p_.windows.OpenMemoryPlan();
}

void MenuCommands::UploadWholeVirtualBank() {
    p_.controller.upload().UploadOnCommand(UploadWalk::Whole);
}

void MenuCommands::UsingHelp() {
    p_.help.WinHelp(p_.model.state.files.helpFile, HelpCommand::HelpOnHelp, 0);
}

void MenuCommands::HelpIndex() {
    p_.help.WinHelp(p_.model.state.files.helpFile, HelpCommand::Index, 0);
}

void MenuCommands::AboutBox() {
    p_.windows.ShowAboutBox();
}

// Only what changed; with Shift held, every entry as the upload always walked.
void MenuCommands::UploadVirtualBank(CommandModifiers modifiers) {
    p_.controller.upload().UploadOnCommand(modifiers.shift ? UploadWalk::Whole : UploadWalk::ChangedOnly);
}

void MenuCommands::DeleteEntries() {
    p_.controller.bank().DeleteEntries();
}

// The index dialogs are enabled only with a current entry; the instrument index acts on it alone.
void MenuCommands::SetPatchIndex() {
    BankListModel& list = p_.model.bankList;
    // Reduced before the check, so that the value shown in the dialog and the entry it is applied
    // to are the same one.
    list.ReduceSelectionToCurrent();
    if (list.currentIndex() < 0) {
        return;
    }
    VirtualBank& bank = p_.controller.bank();
    // The dialog is not modal and calls back after this method has returned; the captured bank
    // belongs to the controller, not to this call.
    p_.windows.OpenInstrumentIndex(BankEntry(list.text(list.currentIndex())).patch(),
                                   [&bank](int16_t value) { bank.SetPatchIndex(value); });
}

void MenuCommands::SetBankIndex() {
    const BankListModel& list = p_.model.bankList;
    // The selection is left as it is, unlike in SetPatchIndex; the current entry only supplies the
    // value the dialog starts with.
    if (list.currentIndex() < 0) {
        return;
    }
    VirtualBank& bank = p_.controller.bank();
    p_.windows.OpenBankIndex(BankEntry(list.text(list.currentIndex())).bank(),
                             [&bank](int16_t value) { bank.SetBankIndex(value); });
}

// For the current entry, which becomes the only selected one; a WAV entry only.
void MenuCommands::SetWaveParameters() {
    MainModel& m = p_.model;
    BankListModel& list = m.bankList;
    // The index is tested first, because the text of an entry can be read only when there is a
    // current one. The selection is reduced only after both tests, so choosing this on another
    // kind of entry leaves it alone.
    if (list.currentIndex() < 0 || !BankEntry(list.text(list.currentIndex())).isWave()) {
        return;
    }
    list.ReduceSelectionToCurrent();
    m.status.SetStatus("", false);
    WaveParameterEditor editor(m.waveSets, BankEntry(list.text(list.currentIndex())).parameterSetKey(),
                               m.soundFontParameters);
    // The window outlives this call, so the editor is moved into it and the callbacks capture this
    // rather than any local.
    p_.windows.OpenWaveParameters(
        std::move(editor), [this] { p_.controller.bank().WaveParametersApplied(); },
        [this] { p_.help.WinHelp(p_.model.state.files.helpFile, HelpCommand::Context, kHelpWaveParameters); });
    // Runs as soon as the window has been opened, not when it is closed.
    m.status.SetStatus("", true);
}

void MenuCommands::CopySysExToClipboard() {
    const AppState& state = p_.model.state;
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    kestravo::CopySysExToClipboard(state.currentBankFile, state.files.settingsFile, p_.windows.Clipboard(),
                                   p_.prompts);
}

void MenuCommands::SaveSysExAsFile() {
    const AppState& state = p_.model.state;
    SaveSysExFile(state.currentBankFile, state.files.settingsFile, p_.prompts,
                  BankDialogFolder(state.currentBankFile, p_.model.defaultPaths[1]));
}

// The entry operations run under an empty status text (the hourglass) themselves.
void MenuCommands::AddEntries(bool withIndex) {
    p_.controller.bank().AddEntries(browser().ChosenInstruments(), withIndex);
}

void MenuCommands::ReplaceEntries() {
    p_.controller.bank().ReplaceEntries(browser().ChosenInstruments());
}

void MenuCommands::Awe32Item(Awe32MenuItem item, CommandModifiers modifiers) {
    // Taken out before the panel is called, because MenuItemChosen receives no modifiers and Shift
    // would be lost.
    if (item == Awe32MenuItem::UploadVirtualBank) {
        UploadVirtualBank(modifiers); // the bank popup's item, Shift included
        return;
    }
    p_.controller.awe32().MenuItemChosen(item);
}

void MenuCommands::SynthEmulation(int emulation) {
    p_.controller.awe32().EmulationChosen(emulation);
}

void MenuCommands::LoadFxSettingToCard() {
    p_.controller.fx().factory().LoadSettingToCard();
}

void MenuCommands::CreateFxSet() {
    p_.controller.fx().factory().CreateSet();
}

void MenuCommands::DeleteFxSet() {
    p_.controller.fx().factory().DeleteSet();
}

// Runs the change at once, so the callers' lambdas may capture their locals by reference. Any
// result other than Shown is reported together with the path.
void MenuCommands::ChangeFolder(const std::function<FolderChange()>& change, const std::string& path) {
    FolderChange result;
    {
        // The inner block ends the busy status before the message appears; otherwise it would last
        // until the user closed the message. This is why the result is declared outside.
        StatusScope busy(p_.model.status, "");
        result = change();
    }
    if (result != FolderChange::Shown) {
        p_.prompts.ShowMessage(FolderChangeMessage(result, path));
    }
}

void MenuCommands::ShowDefaultPath(int path) {
    // Checked access: an index other than 0 or 1 throws std::out_of_range.
    const std::string folder = p_.model.defaultPaths.at(path);
    ChangeFolder([this, &folder] { return browser().ShowFolder(folder); }, folder);
}

// The place shows "&" and the drive in upper case: the drive's letter is the place's.
void MenuCommands::ShowDrivePlace(int place) {
    // The bounds are tested before the drive is read, and an empty name counts as not shown. With
    // the drives "c:" and "d:", place 1 gives the letter D and the path "D:\", while place 2 gives
    // a null letter, which is still passed to ShowDrive.
    const bool shown = place >= 0 && place < static_cast<int>(drives_.size()) && !drives_[place].empty();
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char.
    const char letter = shown ? static_cast<char>(std::toupper(static_cast<unsigned char>(drives_[place][0]))) : '\0';
    ChangeFolder([this, letter] { return browser().ShowDrive(letter); }, std::string{letter, ':', '\\'});
}

void MenuCommands::DisplayFileInfo() {
    p_.windows.ShowSbkInfo(browser().CurrentFile());
}

void MenuCommands::EditFile() {
    const std::string file = browser().CurrentFile();
    const AppState& state = p_.model.state;
    // Whatever is not a WAV file goes to the SBK editor. If the program does not start, the
    // message names the command and this file.
    StartConfiguredProgram(IsWavFile(file) ? state.wavEditor : state.sbkEditor, file);
}

void MenuCommands::LoadSbk() {
    // The file is asked for when the command runs, so it is the browser's current one at that
    // moment.
    p_.controller.awe32().LoadSbkIntoBank(browser().CurrentFile());
}

} // namespace kestravo
