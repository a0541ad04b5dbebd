#pragma once
// The services of the main window that other windows and the bank call: the status line, always on
// top, the title, the recent files, the bank file dialogs with ConfirmDiscard, the default paths and
// the automatic-upload request; and the File menu's commands built on them.
#include "app/core/bank/bank_file.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/main/main_model.h"
#include "app/ui/main/window_host.h"
#include "app/ui/main/window_parts.h"

#include <string>

namespace kestravo {

class MainServices : public BankWindow {
public:
    // The bank file is only used after construction.
    MainServices(MainModel& model, const BankChanges& bankChanges, UserPrompts& prompts, WindowHost& window,
                 WindowParts parts, BankFile& bankFile, BankUpload& upload);

    void SetStatus(const std::string& text, bool restore) { model_.status.SetStatus(text, restore); }
    void ApplyOnTopToMain(bool force);
    void UpdateTitle() override;
    void AddRecentFile(const std::string& path) override;
    // True when the caller may throw the current bank away.
    bool ConfirmDiscard() override;
    void ProcessPendingEvents() override { window_.processPendingEvents(); }
    void OpenBankDialog();
    // True when the bank was written.
    bool SaveBankDialog(const std::string& path, bool askName);
    // "Change" of txtDefaultPath(i).
    void ChangePath(int i);
    // A dialog changed entries: sets the InitUpload marker.
    void RequestAutomaticUpload() override;
    void ShowMessage(const std::string& text) override;
    // The change handler of InitUpload.
    void SetInitUploadText(const std::string& text);

    // Menu commands of the File menu.
    void NewBankfile();
    void SaveBankfile() { SaveBankDialog(model_.state.currentBankFile, false); }
    void SaveBankfileAs() { SaveBankDialog(model_.state.currentBankFile, true); }
    void OpenRecentFile(int place);

private:
    MainModel& model_;
    const BankChanges& bankChanges_;
    UserPrompts& prompts_;
    WindowHost& window_;
    WindowParts parts_;
    BankFile& bankFile_;
    BankUpload& upload_;
};

} // namespace kestravo
