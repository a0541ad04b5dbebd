/*
 * Moves bytes between callers and either memory or POSIX files, with each object tracking its own
 * position. A source's Seek only stores the position for the next Read, while the file sink passes
 * a seek on to its stream at once. Write returns no result, so a file sink remembers a failure and
 * Close reports it, together with any error in flushing the last buffered bytes.
 */
#include "lib/soundfont/format/byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace soundfont {

size_t MemorySource::Read(std::span<uint8_t> out) {
    const uint64_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(available, out.size()));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, out.begin());
    position_ += count;
    return count;
}

bool MemorySource::Seek(uint64_t position) {
    position_ = position;
    return true;
}

void MemorySink::Write(std::span<const uint8_t> bytes) {
    // Only a write reaching past the end grows the vector, and a gap left by Seek becomes zeros:
    // with 4 bytes held, writing 2 at position 10 gives 12.
    if (bytes_.size() < position_ + bytes.size()) {
        bytes_.resize(position_ + bytes.size(), 0);
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void MemorySink::Seek(uint64_t position) {
    position_ = position;
}

std::unique_ptr<FileSource> FileSource::Open(const std::filesystem::path& path) {
    // Non-blocking, so that a named pipe is refused below instead of waiting for a writer; reads of a
    // regular file are not affected by the flag.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    // Checked on the open descriptor, not the path, so the file tested is the one read later.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    const Identity identity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    return std::unique_ptr<FileSource>(
        new FileSource(descriptor, static_cast<uint64_t>(status.st_size), identity));
}

FileSource::~FileSource() {
    ::close(descriptor_);
}

size_t FileSource::Read(std::span<uint8_t> out) {
    size_t total = 0;
    while (total < out.size()) {
        // A partial read goes round again from the new offset; end of file and an error both end
        // the loop with a short count.
        const ssize_t got = ::pread(descriptor_, out.data() + total, out.size() - total,
                                    static_cast<off_t>(position_ + total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        total += static_cast<size_t>(got);
    }
    position_ += total;
    return total;
}

bool FileSource::Seek(uint64_t position) {
    position_ = position;
    return true;
}

std::unique_ptr<FileSink> FileSink::Over(int descriptor) {
    constexpr size_t kWriteBufferBytes = 256 * 1024;
    // The stream gets a duplicate because fclose closes what it was given, and the caller's
    // descriptor must stay open.
    const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = own < 0 ? nullptr : ::fdopen(own, "wb");
    if (file == nullptr) {
        if (own >= 0) {
            ::close(own);
        }
        return nullptr;
    }
    auto buffer = std::make_unique<char[]>(kWriteBufferBytes);
    std::setvbuf(file, buffer.get(), _IOFBF, kWriteBufferBytes);
    return std::unique_ptr<FileSink>(new FileSink(file, std::move(buffer)));
}

FileSink::~FileSink() {
    // Runs before buffer_ is freed, as the stream still flushes from that memory.
    Close();
}

void FileSink::Write(std::span<const uint8_t> bytes) {
    if (failed_ || bytes.empty()) {
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        return;
    }
    position_ += bytes.size();
}

void FileSink::Seek(uint64_t position) {
    if (failed_) {
        return;
    }
    if (::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
        failed_ = true;
        return;
    }
    position_ = position;
}

bool FileSink::Close() {
    if (file_ != nullptr) {
        // A full disk may show up only in this flush. Clearing the pointer afterwards lets the
        // destructor call Close again.
        if (std::fclose(file_) != 0) {
            failed_ = true;
        }
        file_ = nullptr;
    }
    return !failed_;
}

} // namespace soundfont
