#pragma once
// A file as it stood at one moment: its identity on the disk (device and inode), its size and its
// modification time. Two equal stamps mean the same file unchanged, as far as the host can tell.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// nullopt when the path names no regular file.
std::optional<FileStamp> StampOfHostFile(const std::filesystem::path& file);
std::optional<FileStamp> StampOfDosFile(std::string_view dosPath);

// The stamps of one look at many entries: each file is looked at once, however many entries name it.
class FileStampLook {
public:
    const std::optional<FileStamp>& Of(const std::string& dosPath);

private:
    std::map<std::string, std::optional<FileStamp>> seen_;
};

} // namespace kestravo
