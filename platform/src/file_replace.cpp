#include "platform/file_replace.h"

#include "platform/src/host_lookup.h"
#include "platform/src/stale_temporaries.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> serials{0};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file a write of `target` replaces: the target, or what its links point to.
std::optional<fs::path> Destination(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) {
        return target;
    }
    fs::path destination = fs::weakly_canonical(target, error);
    return error ? std::nullopt : std::optional(destination);
}

// Missing, or a regular file with a write permission that the user may write.
bool Replaceable(const fs::path& destination) {
    struct stat status {};
    if (lstat(destination.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(destination.c_str(), W_OK) == 0;
}

fs::path FolderOf(const fs::path& destination) {
    return destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
}

// A temporary file without a name, where the folder's file system makes them.
int CreateUnnamed(const fs::path& destination) {
    return open(FolderOf(destination).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// A temporary file under a new name. O_EXCL never opens what is already there, a link included.
int CreateNamed(const fs::path& destination, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = detail::TemporaryName(destination, getpid(), serials++);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Gives the unnamed temporary a new name of its own, so that it can be renamed over the file.
bool Name(int fd, const fs::path& destination, fs::path& temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = detail::TemporaryName(destination, getpid(), serials++);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temporary.clear();
    return false;
}

} // namespace

FileReplacement::FileReplacement(int fd, fs::path destination, fs::path temporary)
    : fd_(fd), destination_(std::move(destination)), temporary_(std::move(temporary)) {}

std::unique_ptr<FileReplacement> FileReplacement::Begin(const fs::path& target) {
    const auto destination = Destination(target);
    if (!destination || !Replaceable(*destination)) {
        return nullptr;
    }
    detail::RemoveStaleTemporaries(*destination);
    fs::path temporary;
    int fd = CreateUnnamed(*destination);
    if (fd < 0 && errno != EACCES && errno != ENOENT && errno != ENOTDIR) {
        fd = CreateNamed(*destination, temporary); // the file system makes no unnamed files
    }
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<FileReplacement>(new FileReplacement(fd, *destination, std::move(temporary)));
}

FileReplacement::~FileReplacement() {
    close(fd_);
    if (!committed_ && !temporary_.empty()) {
        unlink(temporary_.c_str());
    }
}

bool FileReplacement::Commit() {
    struct stat old {};
    bool ok = true;
    if (stat(destination_.c_str(), &old) == 0) {
        // The owner's change fails for others than the superuser and the owner; the file is theirs then.
        [[maybe_unused]] const int owned = fchown(fd_, old.st_uid, old.st_gid);
        ok = fchmod(fd_, old.st_mode & 07777) == 0;
    }
    ok = ok && fsync(fd_) == 0;
    ok = ok && (!temporary_.empty() || Name(fd_, destination_, temporary_));
    ok = ok && rename(temporary_.c_str(), destination_.c_str()) == 0;
    if (!ok) {
        return false; // the destructor removes the temporary
    }
    committed_ = true;
    detail::NoteOwnFileChange();
    return true;
}

bool ReplaceFile(const fs::path& target, std::string_view bytes) {
    const auto replacement = FileReplacement::Begin(target);
    return replacement && WriteAll(replacement->Descriptor(), bytes) && replacement->Commit();
}

} // namespace platform
