#pragma once
// FindSbkFile: the referenced path itself when the file exists; otherwise "Update reference to
// SBK-file" searches below the SBK default path and gives the path it found, or "" after telling
// the user (a search the user cancelled gives "" without a message).
#include "app/core/bank/sbk_file_finder.h"
#include "app/core/common/status_line.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/dialogs/reference_search.h"

#include <string>

namespace kestravo {

inline constexpr const char* kReferenceNotFound = "Could not locate the referenced SBK-file !";

// The window "Update reference to SBK-file": shown modally over the main window while the search
// runs, so the window keeps painting and the user can cancel.
class ReferenceSearchWindow {
public:
    virtual ~ReferenceSearchWindow() = default;
    virtual SearchResult Search(const std::string& name, const std::string& startFolder) = 0;
};

class ReferenceFinder : public SbkFileFinder {
public:
    // `startFolder` is read at each search: the SBK default path as the user last set it.
    ReferenceFinder(ReferenceSearchWindow& window, UserPrompts& prompts, StatusLine& status,
                    const std::string& startFolder)
        : window_(window), prompts_(prompts), status_(status), startFolder_(startFolder) {}

    std::string FindSbkFile(const std::string& dosPath) override;

private:
    ReferenceSearchWindow& window_;
    UserPrompts& prompts_;
    StatusLine& status_;
    const std::string& startFolder_;
};

} // namespace kestravo
