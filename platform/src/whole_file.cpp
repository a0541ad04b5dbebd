#include "platform/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t limit) {
    // Non-blocking, so a named pipe is refused below instead of waiting for a writer.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> text;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<uint64_t>(status.st_size) <= limit) {
        text.emplace();
        char chunk[64 * 1024];
        while (true) {
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 || text->size() + static_cast<size_t>(got) > limit) {
                text.reset(); // unreadable, or grown past the limit while read
                break;
            }
            if (got == 0) {
                break;
            }
            text->append(chunk, static_cast<size_t>(got));
        }
    }
    close(fd);
    return text;
}

} // namespace platform
