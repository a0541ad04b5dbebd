#pragma once
// "Update reference to SBK-file" (frmUpdateRef): shown modally over the main window while the search
// for a referenced file runs on a worker thread. The window keeps painting, shows the name searched
// and the folder being searched, and its Cancel button (or Escape) stops the search.
#include "app/core/common/qt/dialog_owner.h"
#include "app/ui/dialogs/reference_finder.h"

#include <functional>

namespace kestravo::ui {

class QtReferenceSearchWindow : public ReferenceSearchWindow {
public:
    // The search that runs on the worker; SearchReferencedFile unless a test gives another.
    using SearchFunction =
        std::function<SearchResult(const std::string& startFolder, const std::string& name,
                                   const FolderShown& shown, const std::atomic<bool>& cancel)>;

    explicit QtReferenceSearchWindow(DialogOwner owner, SearchFunction search = SearchReferencedFile)
        : owner_(std::move(owner)), search_(std::move(search)) {}

    SearchResult Search(const std::string& name, const std::string& startFolder) override;

private:
    DialogOwner owner_;
    SearchFunction search_;
};

} // namespace kestravo::ui
