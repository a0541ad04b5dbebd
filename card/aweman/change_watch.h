#pragma once
// Whether anything changed along the paths of a few files since the last look, told by the kernel
// (inotify) instead of looking at each file: the file's folder (any entry created, written, renamed
// or deleted) and each folder above it (the one entry on the way down renamed or deleted). Changes
// made by any process count, so a copy kept while the paths are quiet is never older than the files.
// When the kernel cannot watch a path, or a watched folder itself goes away, the watch says
// "changed" at every look from then on, and the caller looks at the files as it would without it.
#include <filesystem>
#include <map>
#include <string>

namespace card {

class ChangeWatch {
public:
    ChangeWatch();
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Watches the path of `file` (which need not exist). False when it cannot be watched.
    bool Watch(const std::filesystem::path& file);
    // True when nothing changed along the watched paths since the last call (or since they were
    // first watched); false when something did or the watch cannot tell.
    bool Quiet();

private:
    bool AddFolder(const std::filesystem::path& folder, const std::string& entry);

    int fd_ = -1;
    bool broken_ = false;
    bool watching_ = false;
    // Watch descriptor -> the one entry that matters ("" for every entry of the file's folder).
    std::multimap<int, std::string> entries_;
};

} // namespace card
