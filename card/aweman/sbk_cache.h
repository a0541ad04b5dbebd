#pragma once
// Parsed SBK files by host path, reused until the file's modification time or size changes, so
// loading 128 presets of one file parses it once.
#include "card/aweman/sbk_contents.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace card {

class SbkCache {
public:
    // nullptr when the file cannot be read or is no usable SBK file.
    std::shared_ptr<const SbkContents> Get(const std::filesystem::path& file);
    uint64_t ParseCount() const { return parses_; }

private:
    struct Entry {
        int64_t modifiedSeconds = 0;
        int64_t modifiedNanoseconds = 0;
        uintmax_t size = 0;
        std::shared_ptr<const SbkContents> contents;
    };

    std::map<std::filesystem::path, Entry> entries_;
    uint64_t parses_ = 0;
};

} // namespace card
