/*
 * Implements the window services that the bank and the menus share, above all the guard against
 * losing unsaved changes. ConfirmDiscard reads the change mark and, on Yes, goes through
 * SaveBankDialog, whose result decides whether the caller may go on. The current path, recent
 * files and default folders live in MainModel, while loading and writing are left to BankFile.
 */
#include "app/ui/main/main_services.h"

#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace kestravo {

namespace {
constexpr const char* kBankChanged = "Current Bank has changed ! Do you want to save it ?";
} // namespace

MainServices::MainServices(MainModel& model, const BankChanges& bankChanges, UserPrompts& prompts,
                           WindowHost& window, WindowParts parts, BankFile& bankFile, BankUpload& upload)
    : model_(model), bankChanges_(bankChanges), prompts_(prompts), window_(window), parts_(parts), bankFile_(bankFile), upload_(upload) {
}

void MainServices::ApplyOnTopToMain(bool force) {
    const TopmostChange change = ApplyOnTopChange(model_.options.checked(Option::OnTop), force);
    if (change != TopmostChange::Leave) {
        window_.setTopmost(change);
    }
}

// The title is built anew from the change mark and the current path, so it must be called after
// either changes.
void MainServices::UpdateTitle() {
    // The mark of unsaved changes, as desktop programs show it.
    window_.setTitle((bankChanges_.changed() ? "*" : "") + TitleFor(model_.state.currentBankFile));
}

void MainServices::AddRecentFile(const std::string& path) {
    model_.state.recentFiles.Add(path);
}

bool MainServices::ConfirmDiscard() {
    if (!bankChanges_.changed()) {
        return true;
    }
    // Yes returns the result of the save: a cancelled file dialog or a failed write therefore
    // keeps the bank, just as Cancel does.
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

void MainServices::OpenBankDialog() {
    const auto chosen = prompts_.ChooseFileToOpen(OpenBankDialogRequest(
        BankDialogFolder(model_.state.currentBankFile, model_.defaultPaths[1])));
    if (chosen) {
        bankFile_.LoadBank(*chosen);
    }
}

bool MainServices::SaveBankDialog(const std::string& path, bool askName) {
    // A copy, since callers pass the state's own path: choosing another name here must not alter
    // it.
    std::string target = path;
    // A bank that has no file yet needs a name, even when the caller did not ask for one.
    if (target == kNewBankFile) {
        askName = true;
    }
    if (askName) {
        const std::string folder = BankDialogFolder(target, model_.defaultPaths[1]);
        const auto chosen =
            ChooseFileToReplace(prompts_, SaveBankDialogRequest(folder, platform::FileTitle(target)));
        if (!chosen) {
            return false;
        }
        target = *chosen;
    }
    return bankFile_.WriteBankFile(target);
}

// The file dialog serves to pick a folder: only the folder part of the chosen name is kept, and
// cancelling leaves the old path.
void MainServices::ChangePath(int i) {
    if (i < 0 || i > 1) {
        return;
    }
    const auto chosen = prompts_.ChooseFileToSave(ChangePathDialogRequest(i, model_.defaultPaths[i]));
    if (chosen) {
        model_.defaultPaths[i] = FolderPart(*chosen);
    }
}

void MainServices::ShowMessage(const std::string& text) {
    prompts_.ShowMessage(text);
}

void MainServices::RequestAutomaticUpload() {
    SetInitUploadText("Do it !");
}

// The marker is set before the upload and cleared after it, also when the automatic option is off,
// so no request waits for a later change. Empty text just clears it.
void MainServices::SetInitUploadText(const std::string& text) {
    model_.initUpload = text;
    if (text.empty()) {
        return;
    }
    if (model_.options.checked(Option::AutomaticOnChange)) {
        upload_.UploadSelectedEntries();
    }
    model_.initUpload.clear();
}

void MainServices::NewBankfile() {
    if (ConfirmDiscard()) {
        bankFile_.NewVirtualBank();
    }
}

void MainServices::OpenRecentFile(int place) {
    // An own string, so a change to the recent list during loading cannot alter the path in use.
    const std::string path = model_.state.recentFiles.at(place);
    if (!path.empty()) {
        bankFile_.LoadBank(path);
    }
}

} // namespace kestravo
