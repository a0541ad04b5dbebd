#pragma once
// The life cycle of the main window: the load step with the settings, the activations, resizing and
// moving, the close query and the close step.
#include "app/core/bank/bank_file.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/main/main_model.h"
#include "app/ui/main/main_services.h"
#include "app/ui/main/synth_panels.h"
#include "app/ui/main/window_host.h"
#include "app/ui/main/window_parts.h"

namespace kestravo {

class LifeCycle {
public:
    enum class LoadOutcome {
        Run,          // show the window
        EndAtOnce,    // the manager is missing: end without showing the window or writing anything
        EndAfterClose // the data file is missing: close the window (the close step runs) and end
    };

    LifeCycle(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts, WindowHost& window,
              HelpViewer& help, WindowParts parts, MainServices& services, BankFile& bankFile, SynthPanels panels);

    // Runs once before the window is first shown; also forms the file names and reads the settings.
    LoadOutcome LoadStep();
    // Every activation of the main window (the first one does the start-up work).
    void Activated();
    // The application lost (false) or regained (true) the activation.
    void ApplicationActivation(bool active);
    // The window was resized, minimised or restored; reads the state from the host.
    void Resized();
    // The window was moved: a docked keyboard follows.
    void Moved();
    // False cancels the close.
    bool CloseQuery();
    void CloseStep();
    void SaveSettings();

private:
    void ReadSettings();
    void ApplyOption(Option option, bool checked);
    void ShowMidiState();
    void OpenMidi();
    void FirstActivation();
    bool KeyboardOpen() const { return parts_.keyboard != nullptr && parts_.keyboard->keyboardOpen(); }

    MainModel& model_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
    WindowHost& window_;
    HelpViewer& help_;
    WindowParts parts_;
    MainServices& services_;
    BankFile& bankFile_;
    SynthPanels panels_;
    bool inFirstActivation_ = false;
};

} // namespace kestravo
