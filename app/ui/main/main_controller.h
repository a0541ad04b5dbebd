#pragma once
// The life cycle of the main window and the window services other windows call: load step, read
// settings, activations, resizing, keep on screen, close query and close step, save settings,
// KeepMidi, the status line, the title, the recent files, the bank file dialogs and ConfirmDiscard.
#include "main_model.h"
#include "seams.h"
#include "talmiron_api.h"
#include "user_prompts.h"
#include "window_host.h"

#include <cstdint>
#include <string>

namespace kestravo {

// Messages routed to the main window.
inline constexpr uint16_t kWmUserLoadBank = 6024;
inline constexpr uint16_t kWmUserNotify = 6025;
inline constexpr uint16_t kMmMimData = 963;

// Help contexts of the help file.
inline constexpr uint32_t kHelpBankmanager = 1001; // tab 0; tabs 1 to 3 give 1002 to 1004
inline constexpr uint32_t kHelpKeyboard = 1005;
inline constexpr uint32_t kHelpPentorix = 1008;
uint32_t HelpContextForTab(int tab);

// What a dropped file is opened as.
enum class DropKind { VirtualBank, SbkFile, Ignored };
// ".AWB" (exact upper case) anywhere in the path, else ".SBK", else ignored.
DropKind DropKindFor(const std::string& path);

class MainController {
public:
    enum class LoadOutcome {
        Run,          // show the window
        EndAtOnce,    // the manager is missing: end without showing the window or writing anything
        EndAfterClose // the data file is missing: close the window (the close step runs) and end
    };

    MainController(MainModel& model, const TalmironApi& talmiron, UserPrompts& prompts, WindowHost& window,
                   HelpViewer& help, Seams seams);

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

    // Window services.
    void SetStatus(const std::string& text, bool restore) { model_.status.SetStatus(text, restore); }
    void ApplyOnTopToMain(bool force);
    void UpdateTitle();
    void AddRecentFile(const std::string& path);
    // True when the caller may throw the current bank away.
    bool ConfirmDiscard();
    void OpenBankDialog();
    // True when the bank was written.
    bool SaveBankDialog(const std::string& path, bool askName);
    // "Change" of txtDefaultPath(i).
    void ChangePath(int i);
    // A dialog changed entries: sets the InitUpload marker.
    void RequestAutomaticUpload();
    // The change handler of InitUpload.
    void SetInitUploadText(const std::string& text);

    // Menu commands of the File menu.
    void NewBankfile();
    void SaveBankfile() { SaveBankDialog(model_.state.currentBankFile, false); }
    void SaveBankfileAs() { SaveBankDialog(model_.state.currentBankFile, true); }
    void OpenRecentFile(int place);

    // Routed messages: drops (the drop handle), 6024, 6025, 963.
    void FilesDropped(uint16_t drop);
    void OpenDroppedFile(const std::string& path);
    void PostedMessage(uint16_t message, uint16_t wParam, intptr_t lParam);

    // Shows a seam's refusal to the user; returns true when the seam did its work.
    bool Report(SeamResult result, const std::string& what);

private:
    void ReadSettings();
    void ApplyOption(Option option, bool checked);
    void ShowMidiState();
    void OpenMidi();
    void FirstActivation();
    void LoadBank(const std::string& path);

    MainModel& model_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
    WindowHost& window_;
    HelpViewer& help_;
    Seams seams_;
    bool inFirstActivation_ = false;
};

} // namespace kestravo
