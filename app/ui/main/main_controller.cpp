#include "main_controller.h"

#include "platform/paths.h"
#include "platform/text_helpers.h"
#include "settings.h"

#include <array>

namespace kestravo {

namespace {

constexpr const char* kManagerMissing =
    "AWEMAN.DLL is not installed ! This DLL is normally installed with the Control Panel from Creative.";
constexpr const char* kDataFileMissing = "Kestravo.dat is missing ! Please reinstall Kestravo !";
constexpr const char* kIllegalDefaultPath = "Illegal default Path !";
constexpr const char* kPentorixMissing =
    "The PENTORIX MIDI-Device is not installed!\nLook into help for instructions ?";
constexpr const char* kFxChanged = "FX sets have changed. Do you want to save them ?";
constexpr const char* kBankChanged = "Current Bank has changed ! Do you want to save it ?";
constexpr const char* kOverwrite = "File already exists ! Overwrite ?";
constexpr const char* kFxNotSaved = "The FX sets could not be saved in FX.DAT !";
constexpr const char* kSbwinIni = "SBWIN.INI";
constexpr uint16_t kDroppedFileCapacity = 256;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

WindowState StateFromSetting(int value) {
    switch (value) {
    case 1:
        return WindowState::Minimised;
    case 2:
        return WindowState::Maximised;
    default:
        return WindowState::Normal;
    }
}

} // namespace

uint32_t HelpContextForTab(int tab) {
    return (tab >= 0 && tab <= 3) ? kHelpBankmanager + static_cast<uint32_t>(tab) : kHelpBankmanager;
}

DropKind DropKindFor(const std::string& path) {
    if (path.find(".AWB") != std::string::npos) {
        return DropKind::VirtualBank;
    }
    if (path.find(".SBK") != std::string::npos) {
        return DropKind::SbkFile;
    }
    return DropKind::Ignored;
}

MainController::MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts,
                               WindowHost& window, HelpViewer& help, Seams seams)
    : model_(model), talmiron_(talmiron), prompts_(prompts), window_(window), help_(help), seams_(seams) {
    model_.options.setClickAction([this](Option option, bool checked) { ApplyOption(option, checked); });
}

MainController::LoadOutcome MainController::LoadStep() {
    if (talmiron_.AWETESTMANAGER() == 0) {
        prompts_.ShowMessage(kManagerMissing);
        return LoadOutcome::EndAtOnce;
    }
    talmiron_.AWEREGISTERHANDLE(window_.windowHandle(), -1);
    window_.acceptDrops();

    AppState& state = model_.state;
    state.fxChanged = false;
    state.bankChanged = false;
    state.midiActive = false;
    state.firstActivation = true;

    seams_.fxPanel->ShowEffectLists();
    state.sbkEditor = platform::ReadProfileText("General", "SBKEdit", "", kSbwinIni);
    state.wavEditor = platform::ReadProfileText("General", "WAVEdit", "", kSbwinIni);

    ReadSettings();
    if (!platform::FileExists(state.files.dataFile)) {
        prompts_.ShowMessage(kDataFileMissing);
        return LoadOutcome::EndAfterClose;
    }
    seams_.bankPanel->UpdateBankList(0);
    return LoadOutcome::Run;
}

void MainController::ReadSettings() {
    AppState& state = model_.state;
    state.files = AppFiles::For(platform::ApplicationDirectory());
    WriteWinIniEntries(state.files);
    const Settings settings = kestravo::ReadSettings(state.files.settingsFile);

    const Rect designed = window_.frame();
    window_.moveTo({settings.left != -1 ? settings.left : designed.left,
                    settings.top != -1 ? settings.top : designed.top});
    window_.moveTo(KeepOnScreen(window_.frame(), window_.screenSize()));
    window_.setWindowState(StateFromSetting(settings.windowState));

    model_.defaultPaths[0] = settings.defaultPath;
    if (!seams_.browser->SetBrowserFolder(settings.defaultPath)) {
        prompts_.ShowMessage(kIllegalDefaultPath);
        model_.defaultPaths[0] = "C:\\";
        seams_.browser->SetBrowserFolder("C:\\");
    }
    model_.defaultPaths[1] = settings.defaultPathAwb;
    for (Option option : kAllOptions) {
        model_.options.set(option, settings.option(option));
    }
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        state.recentFiles.set(n, settings.recentFiles[n - 1]);
    }
}

void MainController::ShowMidiState() {
    model_.status.ShowMidi(model_.state.midiActive);
}

void MainController::OpenMidi() {
    model_.state.midiActive = talmiron_.AWEMIDI(-1) != 0;
}

void MainController::Activated() {
    OpenMidi();
    ShowMidiState();
    // Pending events processed during the first activation may activate the window again.
    if (!model_.state.firstActivation || inFirstActivation_) {
        return;
    }
    inFirstActivation_ = true;
    FirstActivation();
    inFirstActivation_ = false;
}

void MainController::FirstActivation() {
    AppState& state = model_.state;
    if (state.midiActive && ReadKeyboardSetting(state.files.settingsFile) &&
        window_.windowState() == WindowState::Normal) {
        seams_.keyboard->OpenKeyboard();
    }
    window_.processPendingEvents();
    {
        StatusScope status(model_.status, "Initiating SF Parameters");
        model_.soundFontParameters = ReadSoundFontParameters(state.files.dataFile);
    }
    model_.fxDescriptions = ReadFxDescriptions(state.files.dataFile);
    {
        StatusScope status(model_.status, "Loading FX Sets");
        model_.fxSets = LoadFxSets(state.files.fxSetFile, state.files.dataFile, talmiron_.AWEUTILHEX);
    }
    seams_.fxPanel->SelectFirstFxKind();

    if (state.commandLine.empty()) {
        // The start state already is a new bank; the seam adds what the bank file work does.
        seams_.bankFile->NewVirtualBank();
        UpdateTitle();
    } else {
        UpdateTitle();
        LoadBank(state.commandLine);
    }

    if (talmiron_.AWETESTDRIVER() == 0 && prompts_.AskYesNo(kPentorixMissing)) {
        help_.WinHelp(state.files.helpFile, HelpCommand::Context, kHelpPentorix);
    }
    state.firstActivation = false;
}

void MainController::ApplicationActivation(bool active) {
    AppState& state = model_.state;
    if (!active) {
        if (!model_.options.checked(Option::KeepMidi)) {
            talmiron_.AWEMIDI(0);
            state.midiActive = false;
        }
    } else {
        OpenMidi();
        if (!state.midiActive && state.keyboardOpen) {
            seams_.keyboard->CloseKeyboard();
        } else {
            seams_.keyboard->RefreshInstrument();
        }
    }
    ShowMidiState();
}

void MainController::Resized() {
    AppState& state = model_.state;
    const WindowState windowState = window_.windowState();
    if (windowState == WindowState::Minimised) {
        state.wasMinimised = true;
        if (state.keyboardOpen) {
            seams_.keyboard->HideKeyboard();
        }
    }
    if (windowState == WindowState::Normal && state.wasMinimised) {
        state.wasMinimised = false;
        const bool onTop = model_.options.checked(Option::OnTop);
        if (onTop) {
            ApplyOnTopToMain(true);
        }
        if (state.keyboardOpen) {
            seams_.keyboard->ShowKeyboard();
            if (onTop) {
                ApplyOnTopToMain(true); // the main window stays above the keyboard window
            }
        }
    }
}

void MainController::Moved() {
    if (model_.state.keyboardOpen && model_.options.checked(Option::DockKeyboard)) {
        const Point place = DockedKeyboardPosition(window_.frame());
        seams_.keyboard->MoveKeyboard(place.left, place.top);
    }
}

bool MainController::CloseQuery() {
    return ConfirmDiscard();
}

void MainController::CloseStep() {
    AppState& state = model_.state;
    const bool saveFx = state.fxChanged && prompts_.AskYesNo(kFxChanged);
    talmiron_.AWEMIDI(0);
    state.midiActive = false;
    talmiron_.AWEREGISTERHANDLE(0, -1);
    help_.WinHelp(state.files.helpFile, HelpCommand::Quit, 0);
    SaveSettings();
    if (saveFx) {
        bool saved = false;
        {
            StatusScope status(model_.status, "Saving FX Parameters");
            saved = SaveFxSets(state.files.fxSetFile, model_.fxSets);
        }
        if (!saved) {
            prompts_.ShowMessage(kFxNotSaved);
        }
    }
    if (state.keyboardOpen) {
        seams_.keyboard->CloseKeyboard();
    }
}

void MainController::SaveSettings() {
    const AppState& state = model_.state;
    Settings settings;
    settings.windowState = static_cast<int>(window_.windowState());
    const Rect frame = window_.frame();
    settings.left = frame.left;
    settings.top = frame.top;
    settings.defaultPath = model_.defaultPaths[0];
    settings.defaultPathAwb = model_.defaultPaths[1];
    for (Option option : kAllOptions) {
        settings.options[static_cast<int>(option)] = model_.options.checked(option);
    }
    settings.keyboardOpen = state.keyboardOpen;
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        settings.recentFiles[n - 1] = state.recentFiles.at(n);
    }
    kestravo::SaveSettings(state.files.settingsFile, settings);
}

void MainController::ApplyOption(Option option, bool checked) {
    switch (option) {
    case Option::OnTop:
        ApplyOnTopToMain(true);
        break;
    case Option::DockKeyboard:
        if (checked && model_.state.keyboardOpen) {
            const Point place = DockedKeyboardPosition(window_.frame());
            seams_.keyboard->MoveKeyboard(place.left, place.top);
        }
        break;
    case Option::DisplayUsed:
        if (model_.bankCombo.selectedBank() >= 0) {
            seams_.bankPanel->ShowBankInformation(model_.bankCombo.selectedBank());
        }
        break;
    case Option::KnownFX:
        seams_.fxPanel->RelistFxParameters();
        break;
    default:
        break;
    }
}

void MainController::ApplyOnTopToMain(bool force) {
    const TopmostChange change = ApplyOnTopChange(model_.options.checked(Option::OnTop), force);
    if (change != TopmostChange::Leave) {
        window_.setTopmost(change);
    }
}

void MainController::UpdateTitle() {
    window_.setTitle(TitleFor(model_.state.currentBankFile));
}

void MainController::AddRecentFile(const std::string& path) {
    model_.state.recentFiles.Add(path);
}

bool MainController::ConfirmDiscard() {
    if (!model_.state.bankChanged) {
        return true;
    }
    switch (prompts_.AskYesNoCancel(kBankChanged)) {
    case Answer::Yes:
        // Only a bank that was really written may be thrown away.
        return SaveBankDialog(model_.state.currentBankFile, false);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void MainController::OpenBankDialog() {
    const auto chosen = prompts_.ChooseFileToOpen(OpenBankDialogRequest(model_.defaultPaths[1]));
    if (chosen) {
        LoadBank(*chosen);
    }
}

bool MainController::SaveBankDialog(const std::string& path, bool askName) {
    std::string target = path;
    if (target == kNewBankFile) {
        askName = true;
    }
    if (askName) {
        std::string folder = FolderPart(target);
        if (folder.empty()) {
            folder = model_.defaultPaths[1];
        }
        const auto chosen =
            prompts_.ChooseFileToSave(SaveBankDialogRequest(folder, platform::FileTitle(target)));
        if (!chosen) {
            return false;
        }
        target = *chosen;
        if (platform::FileExists(target) && !prompts_.AskYesNo(kOverwrite)) {
            return false;
        }
    }
    return Report(seams_.bankFile->WriteBankFile(target), "Saving virtual bank files");
}

void MainController::ChangePath(int i) {
    if (i < 0 || i > 1) {
        return;
    }
    const auto chosen = prompts_.ChooseFileToSave(ChangePathDialogRequest(i, model_.defaultPaths[i]));
    if (chosen) {
        model_.defaultPaths[i] = FolderPart(*chosen);
    }
}

void MainController::RequestAutomaticUpload() {
    SetInitUploadText("Do it !");
}

void MainController::SetInitUploadText(const std::string& text) {
    model_.initUpload = text;
    if (text.empty()) {
        return;
    }
    if (model_.options.checked(Option::AutomaticOnChange)) {
        Report(seams_.upload->UploadSelectedEntries(), "Automatic upload");
    }
    model_.initUpload.clear();
}

void MainController::NewBankfile() {
    if (ConfirmDiscard()) {
        Report(seams_.bankFile->NewVirtualBank(), "New Bankfile");
    }
}

void MainController::OpenRecentFile(int place) {
    const std::string path = model_.state.recentFiles.at(place);
    if (!path.empty()) {
        LoadBank(path);
    }
}

void MainController::LoadBank(const std::string& path) {
    Report(seams_.bankFile->LoadBank(path), "Loading virtual bank files (" + path + ")");
}

void MainController::FilesDropped(uint16_t drop) {
    std::array<char, kDroppedFileCapacity> buffer;
    buffer.fill(' ');
    talmiron_.AWEGETDROPPEDFILE(drop, buffer.data(), kDroppedFileCapacity);
    buffer.back() = '\0';
    OpenDroppedFile(Trim(platform::ZeroCut(std::string_view(buffer.data(), buffer.size()))));
}

void MainController::OpenDroppedFile(const std::string& path) {
    switch (DropKindFor(path)) {
    case DropKind::VirtualBank:
        LoadBank(path);
        break;
    case DropKind::SbkFile:
        Report(seams_.bankPanel->LoadSbkIntoBank(path), "Loading SBK files into a bank");
        break;
    case DropKind::Ignored:
        break;
    }
}

void MainController::PostedMessage(uint16_t message, uint16_t, intptr_t lParam) {
    switch (message) {
    case kWmUserLoadBank:
        Report(seams_.bankFile->SwitchBankBySysEx(lParam), "Switching banks by SysEx");
        break;
    case kWmUserNotify:
        seams_.fxPanel->ShowEffectTypes();
        break;
    case kMmMimData: {
        uint16_t note = 0;
        uint16_t velocity = 0;
        if (talmiron_.AWECHECKMIDIDATA(static_cast<uint32_t>(lParam), &note, &velocity) != 0) {
            seams_.keyboard->ShowKey(note, velocity);
        }
        break;
    }
    default:
        break;
    }
}

bool MainController::Report(SeamResult result, const std::string& what) {
    if (result == SeamResult::NotAvailableYet) {
        prompts_.ShowMessage(NotAvailableMessage(what));
    }
    return result == SeamResult::Done;
}

} // namespace kestravo
