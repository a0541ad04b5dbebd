#include "app/ui/main/life_cycle.h"

#include "app/core/startup/settings.h"
#include "contracts/sbwin_ini.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"

namespace kestravo {

namespace {

constexpr const char* kManagerMissing =
    "AWEMAN.DLL is not installed ! This DLL is normally installed with the Control Panel from Creative.";
constexpr const char* kDataFileMissing = "Kestravo.dat is missing ! Please reinstall Kestravo !";
constexpr const char* kIllegalDefaultPath = "Illegal default Path !";
constexpr const char* kPentorixMissing =
    "The PENTORIX MIDI-Device is not installed!\nLook into help for instructions ?";
constexpr const char* kFxChanged = "FX sets have changed. Do you want to save them ?";
constexpr const char* kFxNotSaved = "The FX sets could not be saved in FX.DAT !";
constexpr const char* kSbwinIni = contracts::sbwin::kFile;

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

LifeCycle::LifeCycle(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts, WindowHost& window,
                     HelpViewer& help, WindowParts parts, MainServices& services, BankFile& bankFile,
                     SynthPanels panels)
    : model_(model), talmiron_(talmiron), prompts_(prompts), window_(window), help_(help), parts_(parts),
      services_(services), bankFile_(bankFile), panels_(panels) {
    model_.options.setClickAction([this](Option option, bool checked) { ApplyOption(option, checked); });
}

LifeCycle::LoadOutcome LifeCycle::LoadStep() {
    if (talmiron_.AWETESTMANAGER() == 0) {
        prompts_.ShowMessage(kManagerMissing);
        return LoadOutcome::EndAtOnce;
    }
    talmiron_.AWEREGISTERHANDLE(window_.windowHandle(), -1);
    window_.acceptDrops();

    AppState& state = model_.state;
    state.midiActive = false;
    state.firstActivation = true;

    panels_.fx.types().ShowEffectTypes();
    const platform::ProfileReader sbwin(kSbwinIni);
    state.sbkEditor = sbwin.Text(contracts::sbwin::kGeneralSection, contracts::sbwin::kSbkEditorKey, "");
    state.wavEditor = sbwin.Text(contracts::sbwin::kGeneralSection, contracts::sbwin::kWavEditorKey, "");

    ReadSettings();
    if (!platform::FileExists(state.files.dataFile)) {
        prompts_.ShowMessage(kDataFileMissing);
        return LoadOutcome::EndAfterClose;
    }
    panels_.awe32.UpdateBankList(0);
    return LoadOutcome::Run;
}

void LifeCycle::ReadSettings() {
    AppState& state = model_.state;
    state.files = AppFiles::For(platform::ApplicationDirectory(), platform::SettingsDirectory());
    WriteWinIniEntries(state.files);
    const Settings settings = kestravo::ReadSettings(state.files.settingsFile);

    const Rect designed = window_.frame();
    if (settings.width > 0 && settings.height > 0) {
        window_.resizeTo({settings.width, settings.height});
    }
    window_.moveTo({settings.left != -1 ? settings.left : designed.left,
                    settings.top != -1 ? settings.top : designed.top});
    window_.moveTo(KeepOnScreen(window_.frame(), window_.screenSize()));
    window_.setWindowState(StateFromSetting(settings.windowState));

    model_.defaultPaths[0] = settings.defaultPath;
    if (parts_.browser->ShowFolder(settings.defaultPath) != FolderChange::Shown) {
        prompts_.ShowMessage(kIllegalDefaultPath);
        model_.defaultPaths[0] = "C:\\";
        parts_.browser->ShowFolder("C:\\");
    }
    model_.defaultPaths[1] = settings.defaultPathAwb;
    for (Option option : kAllOptions) {
        model_.options.set(option, settings.option(option));
    }
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        state.recentFiles.set(n, settings.recentFiles[n - 1]);
    }
}

void LifeCycle::ShowMidiState() {
    model_.status.ShowMidi(model_.state.midiActive);
}

void LifeCycle::OpenMidi() {
    model_.state.midiActive = talmiron_.AWEMIDI(-1) != 0;
}

void LifeCycle::Activated() {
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

void LifeCycle::FirstActivation() {
    AppState& state = model_.state;
    if (state.midiActive && ReadKeyboardSetting(state.files.settingsFile) &&
        window_.windowState() == WindowState::Normal) {
        parts_.keyboard->OpenKeyboard();
    }
    window_.processPendingEvents();
    {
        StatusScope status(model_.status, "Initiating SF Parameters");
        model_.soundFontParameters = ReadSoundFontParameters(state.files.dataFile);
    }
    panels_.fx.factory().LoadEffectData(state.files, model_.status);

    if (state.commandLine.empty()) {
        bankFile_.NewVirtualBank();
    } else {
        services_.UpdateTitle();
        bankFile_.LoadBank(state.commandLine);
    }

    if (talmiron_.AWETESTDRIVER() == 0 && prompts_.AskYesNo(kPentorixMissing)) {
        help_.WinHelp(state.files.helpFile, HelpCommand::Context, kHelpPentorix);
    }
    state.firstActivation = false;
}

void LifeCycle::ApplicationActivation(bool active) {
    AppState& state = model_.state;
    if (!active) {
        if (!model_.options.checked(Option::KeepMidi)) {
            talmiron_.AWEMIDI(0);
            state.midiActive = false;
        }
    } else {
        OpenMidi();
        if (!state.midiActive && KeyboardOpen()) {
            parts_.keyboard->CloseKeyboard();
        } else {
            parts_.keyboard->SelectKeyboardInstrument(-1, -1);
        }
    }
    ShowMidiState();
}

void LifeCycle::Resized() {
    AppState& state = model_.state;
    const WindowState windowState = window_.windowState();
    if (windowState == WindowState::Minimised) {
        state.wasMinimised = true;
        if (KeyboardOpen()) {
            parts_.keyboard->HideKeyboard();
        }
    }
    if (windowState == WindowState::Normal && state.wasMinimised) {
        state.wasMinimised = false;
        const bool onTop = model_.options.checked(Option::OnTop);
        if (onTop) {
            services_.ApplyOnTopToMain(true);
        }
        if (KeyboardOpen()) {
            parts_.keyboard->ShowKeyboard();
            if (onTop) {
                services_.ApplyOnTopToMain(true); // the main window stays above the keyboard window
            }
        }
    }
}

void LifeCycle::Moved() {
    if (KeyboardOpen() && model_.options.checked(Option::DockKeyboard)) {
        const Point place = DockedKeyboardPosition(window_.frame());
        parts_.keyboard->MoveKeyboard(place.left, place.top);
    }
}

bool LifeCycle::CloseQuery() {
    return services_.ConfirmDiscard();
}

void LifeCycle::CloseStep() {
    AppState& state = model_.state;
    const bool saveFx = panels_.fx.settingsChanged() && prompts_.AskYesNo(kFxChanged);
    talmiron_.AWEMIDI(0);
    state.midiActive = false;
    talmiron_.AWEREGISTERHANDLE(0, -1);
    help_.WinHelp(state.files.helpFile, HelpCommand::Quit, 0);
    SaveSettings();
    if (saveFx && !panels_.fx.factory().SaveEffectSets(state.files.fxSetFile, model_.status)) {
        prompts_.ShowMessage(kFxNotSaved);
    }
    if (KeyboardOpen()) {
        parts_.keyboard->CloseKeyboard();
    }
}

void LifeCycle::SaveSettings() {
    const AppState& state = model_.state;
    Settings settings;
    settings.windowState = static_cast<int>(window_.windowState());
    const Rect frame = window_.frame();
    settings.left = frame.left;
    settings.top = frame.top;
    settings.width = window_.windowSize().width;
    settings.height = window_.windowSize().height;
    settings.defaultPath = model_.defaultPaths[0];
    settings.defaultPathAwb = model_.defaultPaths[1];
    for (Option option : kAllOptions) {
        settings.options[static_cast<int>(option)] = model_.options.checked(option);
    }
    settings.keyboardOpen = KeyboardOpen();
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        settings.recentFiles[n - 1] = state.recentFiles.at(n);
    }
    kestravo::SaveSettings(state.files.settingsFile, settings);
}

void LifeCycle::ApplyOption(Option option, bool checked) {
    switch (option) {
    case Option::OnTop:
        services_.ApplyOnTopToMain(true);
        break;
    case Option::DockKeyboard:
        if (checked && KeyboardOpen()) {
            const Point place = DockedKeyboardPosition(window_.frame());
            parts_.keyboard->MoveKeyboard(place.left, place.top);
        }
        break;
    case Option::DisplayUsed:
        if (model_.bankCombo.selectedBank() >= 0) {
            panels_.awe32.ShowBankInformation(model_.bankCombo.selectedBank());
        }
        break;
    case Option::KnownFX:
        panels_.fx.factory().KnownFxChanged();
        break;
    default:
        break;
    }
}

} // namespace kestravo
