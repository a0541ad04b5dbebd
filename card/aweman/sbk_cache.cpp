#include "card/aweman/sbk_cache.h"

#include <sys/stat.h>

namespace card {

std::shared_ptr<const SbkContents> SbkCache::Get(const std::filesystem::path& file) {
    // One look at the file per question: its time and size in one call.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        entries_.erase(file);
        return nullptr;
    }
    const int64_t seconds = info.st_mtim.tv_sec;
    const int64_t nanoseconds = info.st_mtim.tv_nsec;
    const auto size = static_cast<uintmax_t>(info.st_size);
    if (auto found = entries_.find(file); found != entries_.end() && found->second.modifiedSeconds == seconds &&
                                          found->second.modifiedNanoseconds == nanoseconds &&
                                          found->second.size == size) {
        return found->second.contents;
    }
    ++parses_;
    auto parsed = ReadSbkContents(file);
    if (parsed) {
        // The file itself (not its name) as it is now: a rewritten TEMP.TMP is another file.
        parsed->identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
                           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                           std::to_string(info.st_mtim.tv_nsec);
    }
    std::shared_ptr<const SbkContents> contents =
        parsed ? std::make_shared<const SbkContents>(std::move(*parsed)) : nullptr;
    entries_[file] = Entry{seconds, nanoseconds, size, contents};
    return contents;
}

} // namespace card
