#include "sbk_cache.h"

namespace card {

std::shared_ptr<const SbkContents> SbkCache::Get(const std::filesystem::path& file) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) {
        entries_.erase(file);
        return nullptr;
    }
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return nullptr;
    }
    if (auto found = entries_.find(file);
        found != entries_.end() && found->second.modified == modified && found->second.size == size) {
        return found->second.contents;
    }
    ++parses_;
    auto parsed = ReadSbkContents(file);
    std::shared_ptr<const SbkContents> contents =
        parsed ? std::make_shared<const SbkContents>(std::move(*parsed)) : nullptr;
    entries_[file] = Entry{modified, size, contents};
    return contents;
}

} // namespace card
