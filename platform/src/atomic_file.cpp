/*
 * Replaces a file's content in one step by writing a temporary file in the same folder and
 * renaming it over the target. Sharing the folder keeps both names on one file system, which
 * rename needs. A failure before the rename removes the temporary file and leaves the target as it
 * was.
 */
#include "atomic_file.h"

#include "host_lookup.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

// write may take fewer bytes than asked: if it takes 6 of 10, the loop goes on with the last 4.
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

// Opens a new temporary file beside `target`; its name starts with "." so folder lists hide it.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            target.parent_path() / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                                    std::to_string(counter++) + ".tmp");
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes a name already in use fail with EEXIST, and the next counter value is
        // tried; other errors end the search.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool ReplaceFile(const fs::path& target, std::string_view bytes) {
    std::error_code error;
    fs::path destination = target;
    // rename would replace the link itself, so the file behind it becomes the destination.
    if (fs::is_symlink(target, error)) {
        destination = fs::weakly_canonical(target, error);
        if (error) {
            return false;
        }
    }
    fs::path temporary;
    const int fd = CreateTemporary(destination, temporary);
    if (fd < 0) {
        return false;
    }
    struct stat old {};
    bool ok = true;
    if (stat(destination.c_str(), &old) == 0) {
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    // The data is flushed before the rename, so the final name does not come to point at content
    // still unwritten.
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed.
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), destination.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    NoteOwnFileChange();
    return true;
}

} // namespace platform::detail
