#pragma once
// The search of "Update reference to SBK-file": depth first from a start folder, each folder's own
// files before its sub-folders, both in the order of the platform's folder lists. It looks for the
// referenced file's own name (an SBK or a WAV file), compared without case, and runs on any thread:
// it reports each folder it enters and stops when asked to.
#include <atomic>
#include <functional>
#include <string>

namespace kestravo {

enum class SearchOutcome { Found, NotFound, Cancelled };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NotFound;
    std::string path; // when found: the folder and the name as searched, joined with one "\"
};

// Called with the DOS path of every folder the search enters.
using FolderShown = std::function<void(const std::string& dosFolder)>;

// A folder reached twice (through a symbolic link) is searched once, so a link that points back
// up the tree never makes the search loop. Folders that cannot be read are passed over.
SearchResult SearchReferencedFile(const std::string& startFolder, const std::string& name,
                                  const FolderShown& shown, const std::atomic<bool>& cancel);

} // namespace kestravo
