#include "user_prompts.h"

namespace kestravo {

namespace {
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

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
    std::string folder = Trimmed(path.substr(0, cut));
    if (folder.size() >= 2 && folder[1] == ':') {
        folder += '\\';
    }
    return folder;
}

} // namespace kestravo
