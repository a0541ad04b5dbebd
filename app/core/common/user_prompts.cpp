#include "app/core/common/user_prompts.h"

#include "app/core/common/text_case.h"
#include "platform/paths.h"

namespace kestravo {

std::optional<std::string> ChooseFileToReplace(UserPrompts& prompts, const FileDialogRequest& request) {
    auto chosen = prompts.ChooseFileToSave(request);
    if (chosen && platform::FileExists(*chosen) && !prompts.AskYesNo(kOverwriteQuestion)) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<ChosenFile> ChooseFileToReplaceWithType(UserPrompts& prompts,
                                                      const FileDialogRequest& request) {
    auto chosen = prompts.ChooseFileToSaveWithType(request);
    if (chosen && platform::FileExists(chosen->path) && !prompts.AskYesNo(kOverwriteQuestion)) {
        return std::nullopt;
    }
    return chosen;
}

FileDialogRequest OpenBankDialogRequest(const std::string& awbDefaultPath) {
    FileDialogRequest request;
    request.title = "Load Bank-File";
    request.fileName = "*.AWB";
    request.filter = "Bank File (*.AWB)|*.awb|All files (*.*)|*.*";
    request.defaultExtension = "AWB";
    request.initialFolder = awbDefaultPath;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

FileDialogRequest SaveBankDialogRequest(const std::string& initialFolder, const std::string& fileName) {
    FileDialogRequest request;
    request.title = "Save virtual Bank-File";
    request.fileName = fileName;
    request.filter = "Virtual Bank File (*.AWB)|*.awb|All files (*.*)|*.*";
    request.defaultExtension = "AWB";
    request.initialFolder = initialFolder;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

FileDialogRequest ChangePathDialogRequest(int i, const std::string& currentPath) {
    FileDialogRequest request;
    request.title = "Change default path";
    request.fileName = i == 0 ? "SBK-Dir" : "AWB-Dir";
    request.filter = i == 0 ? "Soundfont File (*.SBK)|*.sbk|All files (*.*)|*.*"
                            : "Bank File (*.AWB)|*.awb|All files (*.*)|*.*";
    request.initialFolder = currentPath;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

std::string FolderPart(const std::string& path) {
    const auto cut = path.rfind('\\');
    if (cut == std::string::npos) {
        return {};
    }
    std::string folder = TrimBlanks(path.substr(0, cut));
    if (folder.size() >= 2 && folder[1] == ':') {
        folder += '\\';
    }
    return folder;
}

std::string BankDialogFolder(const std::string& currentBankFile, const std::string& defaultPath) {
    const std::string folder = FolderPart(currentBankFile);
    return folder.empty() ? defaultPath : folder;
}

} // namespace kestravo
