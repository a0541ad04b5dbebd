#pragma once
// The services of the main window that other windows and the bank call: the status line, always on
// top, the title, the recent files, the bank file dialogs with ConfirmDiscard, the default paths and
// the automatic-upload request; and the File menu's commands built on them.
#include "main_model.h"
#include "seams.h"
#include "user_prompts.h"
#include "window_host.h"

#include <string>

namespace kestravo {

class MainServices {
public:
    MainServices(MainModel& model, UserPrompts& prompts, WindowHost& window, Seams seams);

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
    // The command line, a recent file, the open dialog and a dropped file load a bank this way.
    void LoadBank(const std::string& path);

    // Shows a seam's refusal to the user; returns true when the seam did its work.
    bool Report(SeamResult result, const std::string& what);

private:
    MainModel& model_;
    UserPrompts& prompts_;
    WindowHost& window_;
    Seams seams_;
};

} // namespace kestravo
