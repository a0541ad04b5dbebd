// Reading one folder in a single pass: the browser lists folders of thousands of files and the
// reference search reads whole disks, so the entry types come from the directory itself wherever
// the host gives them, and only links and unknown entries are looked at one by one.
#include "platform/paths.h"
#include "platform/src/ascii_case.h"
#include "platform/src/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

enum class EntryKind { Folder, File, Other };

EntryKind KindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return EntryKind::Folder;
    }
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

EntryKind KindOf(int folderFd, const struct dirent& entry) {
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info {};
        return fstatat(folderFd, entry.d_name, &info, 0) == 0 ? KindOf(info) : EntryKind::Other;
    }
    default:
        return EntryKind::Other;
    }
}

void SortWithoutCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return detail::LessNoCase(a, b); });
}

struct FolderHandle {
    DIR* dir;
    ~FolderHandle() {
        if (dir != nullptr) {
            closedir(dir);
        }
    }
};

} // namespace

FolderContents ReadHostFolder(const std::filesystem::path& folder, const NameFilter& keepFile) {
    FolderContents contents;
    // O_NONBLOCK: a named pipe given as the folder is refused at once instead of waiting for a writer.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        contents.status =
            (errno == EACCES || errno == EPERM) ? FolderStatus::Unreadable : FolderStatus::Missing;
        return contents;
    }
    struct stat self {};
    FolderHandle handle{fstat(fd, &self) == 0 ? fdopendir(fd) : nullptr};
    if (handle.dir == nullptr) {
        close(fd);
        contents.status = FolderStatus::Unreadable;
        return contents;
    }
    contents.device = static_cast<uint64_t>(self.st_dev);
    contents.inode = static_cast<uint64_t>(self.st_ino);
    for (;;) {
        errno = 0;
        const struct dirent* entry = readdir(handle.dir);
        if (entry == nullptr) {
            if (errno != 0) {
                contents.status = FolderStatus::Unreadable;
                return contents;
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.') {
            continue;
        }
        const EntryKind kind = KindOf(fd, *entry);
        if (kind == EntryKind::Folder) {
            contents.folders.emplace_back(name);
        } else if (kind == EntryKind::File && (!keepFile || keepFile(name))) {
            contents.files.emplace_back(name);
        }
    }
    SortWithoutCase(contents.folders);
    SortWithoutCase(contents.files);
    contents.status = FolderStatus::Read;
    return contents;
}

FolderContents ReadFolder(std::string_view dosFolder, const NameFilter& keepFile) {
    const auto folder = ResolveDosPath(dosFolder);
    if (!folder) {
        return {};
    }
    return ReadHostFolder(*folder, keepFile);
}

NameFilter PatternFilter(std::string_view patterns) {
    return [patterns = std::string(patterns)](std::string_view name) {
        return detail::MatchesAnyPattern(name, patterns);
    };
}

bool SameDosName(std::string_view a, std::string_view b) {
    return detail::EqualsNoCase(a, b);
}

} // namespace platform
