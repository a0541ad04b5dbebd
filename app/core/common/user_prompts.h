#pragma once
// Everything that asks the user. The Qt layer implements it; tests script the answers.
// Every message box carries the caption "Kestravo".
#include <cstdint>
#include <optional>
#include <string>

namespace kestravo {

inline constexpr const char* kMessageCaption = "Kestravo";

enum class Answer { Yes, No, Cancel };

// File dialog flags of the common dialog.
inline constexpr uint32_t kHideReadOnly = 0x4;
inline constexpr uint32_t kPathMustExist = 0x800;

struct FileDialogRequest {
    std::string title;
    std::string fileName;         // proposed name, may be a pattern ("*.AWB")
    std::string filter;           // "Bank File (*.AWB)|*.awb|All files (*.*)|*.*"
    int filterIndex = 1;          // the filter selected at first, from 1
    std::string defaultExtension; // without dot, "" for none
    std::string initialFolder;    // DOS path
    uint32_t flags = 0;

    bool operator==(const FileDialogRequest&) const = default;
};

// A file chosen in a save dialog with the file type (filter, from 1) it was chosen under.
struct ChosenFile {
    std::string path; // DOS path
    int filterIndex = 1;
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A message with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // The chosen file as a DOS path; nullopt when the user cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) = 0;
    // The save dialog that also tells the file type the user chose; where a dialog cannot tell, the
    // type is the one selected at first.
    virtual std::optional<ChosenFile> ChooseFileToSaveWithType(const FileDialogRequest& request) {
        auto path = ChooseFileToSave(request);
        if (!path) {
            return std::nullopt;
        }
        return ChosenFile{*path, request.filterIndex};
    }
};

// The dialogs of the main window, as data.
inline constexpr const char* kOverwriteQuestion = "File already exists ! Overwrite ?";
// The save dialog, then "File already exists ! Overwrite ?" for a file that exists: the chosen
// file, nullopt when the dialog was cancelled or the overwrite refused.
std::optional<std::string> ChooseFileToReplace(UserPrompts& prompts, const FileDialogRequest& request);
// The same with the file type the file was chosen under.
std::optional<ChosenFile> ChooseFileToReplaceWithType(UserPrompts& prompts, const FileDialogRequest& request);

FileDialogRequest OpenBankDialogRequest(const std::string& awbDefaultPath);
FileDialogRequest SaveBankDialogRequest(const std::string& initialFolder, const std::string& fileName);
// "Change" of the default paths: a save dialog used to pick a folder; i = 0 SBK/WAV path, 1 AWB path.
FileDialogRequest ChangePathDialogRequest(int i, const std::string& currentPath);

// The folder part of a chosen name: up to the last "\" (not included), trimmed, with "\" added when
// its second character is ":" ("C:\SOUNDS\SBK-Dir" gives "C:\SOUNDS\", "C:\SBK-Dir" gives "C:\").
std::string FolderPart(const std::string& path);
// Where the bank's file dialogs start: the folder of the current bank file, else (a bank never saved,
// a name without folder) the default path.
std::string BankDialogFolder(const std::string& currentBankFile, const std::string& defaultPath);

} // namespace kestravo
