#pragma once
// Runs of the program without a user at the screen (the screenshot tool, the start benchmark): a
// private home, prompts that answer by themselves, and waiting for the end of the start-up.
#include "app/core/common/user_prompts.h"

#include <QString>

namespace kestravo::ui {

class MainWindow;

// Messages go to the error output; questions are answered No (Cancel for Yes/No/Cancel) and file
// dialogs are cancelled, so nothing is written that the user did not ask for.
class UnattendedPrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override;
};

// Makes `root` the home (drive C:), the Windows directory (root/windows) and the application
// directory (root/KESTRAVO) of this process. The application directory gets the shipped data and the
// simulated card of the program's own folder; the SysEx driver listens on the loopback (SYSTEM.INI).
// Returns "" or what went wrong.
QString PrepareUnattendedHome(const QString& root);

// Processes events until the main window's first activation has finished; false on timeout.
bool WaitForFirstActivation(MainWindow& window, int timeoutMs);

} // namespace kestravo::ui
