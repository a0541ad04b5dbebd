#pragma once
// Message boxes and file dialogs of the application on Qt.
#include "app/core/common/user_prompts.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kestravo::ui {

class QtUserPrompts : public UserPrompts {
public:
    // `parent` is the window the boxes belong to (centred on it); may be null.
    explicit QtUserPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override;
    std::optional<ChosenFile> ChooseFileToSaveWithType(const FileDialogRequest& request) override;

private:
    std::optional<ChosenFile> RunFileDialog(const FileDialogRequest& request, bool save);
    QWidget* parent_;
};

// The type the file dialogs show for an AWB file.
inline constexpr const char* kBankFileType = "Virtual Bank File";

// "Bank File (*.AWB)|*.awb|All files (*.*)|*.*" as Qt name filters. Host file names keep their case,
// so a pattern matches both its lower and its upper case form.
QStringList QtNameFilters(const std::string& filter);
// The answer to a place chosen in a file dialog that no mapped drive covers.
std::string NotOnADriveMessage(const std::string& hostPath);

} // namespace kestravo::ui
