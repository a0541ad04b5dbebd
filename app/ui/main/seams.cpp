#include "seams.h"

#include "platform/paths.h"

#include <filesystem>

namespace kestravo {

std::string NotAvailableMessage(const std::string& what) {
    return what + " is not available yet.";
}

bool ReportSeam(UserPrompts& prompts, SeamResult result, const std::string& what) {
    if (result == SeamResult::NotAvailableYet) {
        prompts.ShowMessage(NotAvailableMessage(what));
    }
    return result == SeamResult::Done;
}

bool NotAvailableSeams::SetBrowserFolder(const std::string& dosPath) {
    const auto folder = platform::ResolveDosPath(dosPath);
    std::error_code error;
    return folder.has_value() && std::filesystem::is_directory(*folder, error);
}

} // namespace kestravo
