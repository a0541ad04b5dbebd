#include "app/ui/dialogs/reference_search.h"

#include "platform/paths.h"
#include "platform/text_helpers.h"

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace kestravo {

namespace {

struct PendingFolder {
    std::filesystem::path host;
    std::string dos;
};

} // namespace

SearchResult SearchReferencedFile(const std::string& startFolder, const std::string& name,
                                  const FolderShown& shown, const std::atomic<bool>& cancel) {
    const auto start = platform::ResolveDosPath(startFolder);
    if (name.empty() || !start) {
        return {};
    }
    const platform::NameFilter searched = [&name](std::string_view file) {
        return platform::SameDosName(file, name);
    };
    std::set<std::pair<uint64_t, uint64_t>> visited;
    // An explicit stack instead of recursion: a deep tree never exhausts the thread's stack.
    std::vector<PendingFolder> pending{{*start, startFolder}};
    while (!pending.empty()) {
        if (cancel.load(std::memory_order_relaxed)) {
            return {SearchOutcome::Cancelled, {}};
        }
        PendingFolder folder = std::move(pending.back());
        pending.pop_back();
        const platform::FolderContents contents = platform::ReadHostFolder(folder.host, searched);
        if (contents.status != platform::FolderStatus::Read ||
            !visited.emplace(contents.device, contents.inode).second) {
            continue;
        }
        if (shown) {
            shown(folder.dos);
        }
        if (!contents.files.empty()) {
            return {SearchOutcome::Found, platform::JoinDosPath(folder.dos, name)};
        }
        // Pushed last to first, so the first sub-folder is searched next.
        for (auto sub = contents.folders.rbegin(); sub != contents.folders.rend(); ++sub) {
            pending.push_back({folder.host / *sub, platform::JoinDosPath(folder.dos, *sub)});
        }
    }
    return {};
}

} // namespace kestravo
