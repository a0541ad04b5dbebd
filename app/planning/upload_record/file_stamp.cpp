/*
 * Turns a host path or a DOS path into a stamp through stat, and keeps the stamps of one look by
 * DOS path.
 */
#include "app/planning/upload_record/file_stamp.h"

#include "platform/paths.h"

#include <sys/stat.h>

namespace kestravo {

std::optional<FileStamp> StampOfHostFile(const std::filesystem::path& file) {
    struct stat info {};
    // stat follows symbolic links, so a linked file is stamped as its target.
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<uint64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                     static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

std::optional<FileStamp> StampOfDosFile(std::string_view dosPath) {
    const auto host = platform::ResolveDosPath(dosPath);
    return host ? StampOfHostFile(*host) : std::nullopt;
}

const std::optional<FileStamp>& FileStampLook::Of(const std::string& dosPath) {
    const auto found = seen_.find(dosPath);
    if (found != seen_.end()) {
        return found->second;
    }
    // A nullopt is kept too, so a missing file stays missing for the whole look. Map entries do
    // not move, so earlier references survive later calls.
    return seen_.emplace(dosPath, StampOfDosFile(dosPath)).first->second;
}

} // namespace kestravo
