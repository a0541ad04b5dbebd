#pragma once
// An advisory lock that the profile writers of all processes take on the folder of a file, for the
// whole of one read-modify-write. The folder, not the file: every write replaces the file by a
// rename, so a lock on the file would stay behind on the replaced copy, and a lock file beside it
// would be a name left in the folder for good. Readers take no lock; the replace keeps every file
// they open complete. Other files of the Windows directory that several processes change whole
// (the card's state) are changed under the same lock.
#include <filesystem>

namespace platform {

class FolderLock {
public:
    // Waits until no other process holds the lock of the folder holding `file` (links followed).
    // Where the folder cannot be opened the write goes on unlocked, as it did on hosts without locks.
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace platform
