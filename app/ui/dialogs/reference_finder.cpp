#include "app/ui/dialogs/reference_finder.h"

#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace kestravo {

std::string ReferenceFinder::FindSbkFile(const std::string& dosPath) {
    if (platform::FileExists(dosPath)) {
        return dosPath;
    }
    SearchResult result;
    {
        StatusScope busy(status_, "");
        result = window_.Search(platform::FileTitle(dosPath), startFolder_);
    }
    if (result.outcome == SearchOutcome::NotFound) {
        prompts_.ShowMessage(kReferenceNotFound);
    }
    return result.outcome == SearchOutcome::Found ? result.path : std::string();
}

} // namespace kestravo
