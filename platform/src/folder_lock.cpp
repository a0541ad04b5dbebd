#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

FolderLock::FolderLock(const fs::path& file) {
    std::error_code error;
    fs::path folder = fs::weakly_canonical(file, error).parent_path();
    if (error || folder.empty()) {
        folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    }
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // flock, not fcntl: its lock belongs to this open folder, so no other descriptor of the process
    // can drop it by closing.
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd_);
            fd_ = -1;
        }
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

} // namespace platform
