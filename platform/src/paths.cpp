// DOS paths over host folders: resolution both ways, drive lists, existence and deletion of files.
// Folder reading is in folder_reader.cpp.
#include "platform/paths.h"

#include "platform/src/ascii_case.h"
#include "platform/src/drive_map.h"
#include "platform/src/host_lookup.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;
using detail::CurrentDriveMap;

namespace {

// A DOS path taken apart: the host folder of its drive and the components below it, with "." and
// ".." already applied. ".." at the drive root stays at the root, so no DOS path reaches above the
// folder its drive stands for. A host path ("/...") has no components.
struct SplitPath {
    fs::path root;
    std::vector<std::string> components;
};

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// "C:\SBK\" names a folder, and so does "C:\SBK\GOOD.SBK\": never the file GOOD.SBK.
bool NamesAFolder(std::string_view dosPath) {
    return !dosPath.empty() && IsSeparator(dosPath.back());
}

// The host names no file by a longer component or path. Such a path is refused whole rather than
// cut: the part that fits could name another file.
bool PathFitsTheHost(size_t length) {
    return length < PATH_MAX; // PATH_MAX counts the closing zero
}

bool ComponentFitsTheHost(std::string_view component) {
    return component.size() <= NAME_MAX;
}

// False when a component is longer than the host allows, even one that ".." takes away again.
bool AppendComponents(std::string_view rest, std::vector<std::string>& components) {
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::string_view component = rest.substr(start, end - start);
        if (!ComponentFitsTheHost(component)) {
            return false;
        }
        if (component == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }
    return true;
}

// A host path ("/...") as given, its ".." applied.
std::optional<SplitPath> SplitHostPath(std::string_view hostPath) {
    const fs::path path(std::string{hostPath});
    for (const auto& component : path) {
        if (!ComponentFitsTheHost(component.native())) {
            return std::nullopt;
        }
    }
    fs::path normal = path.lexically_normal();
    if (!PathFitsTheHost(normal.native().size())) {
        return std::nullopt;
    }
    return SplitPath{std::move(normal), {}};
}

std::optional<SplitPath> Split(std::string_view dosPath) {
    if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (dosPath.front() == '/') {
        return SplitHostPath(dosPath);
    }
    const bool hasDrive = dosPath.size() >= 2 && dosPath[1] == ':' && detail::UpperAscii(dosPath[0]) >= 'A' &&
                          detail::UpperAscii(dosPath[0]) <= 'Z';
    if (!hasDrive) {
        // No drive: the program's current drive and folder are those of the application directory.
        const std::string base = ApplicationDirectory();
        if (base.empty() || base.front() == '/') {
            return SplitHostPath((fs::path(base) / std::string(dosPath)).native());
        }
        const std::string full = IsSeparator(dosPath.front()) ? base.substr(0, 2) + std::string(dosPath)
                                                              : base + "\\" + std::string(dosPath);
        return Split(full);
    }
    const auto drives = CurrentDriveMap();
    const auto drive = drives->find(detail::UpperAscii(dosPath[0]));
    if (drive == drives->end()) {
        return std::nullopt;
    }
    SplitPath split{drive->second, {}};
    if (!AppendComponents(dosPath.substr(2), split.components)) {
        return std::nullopt;
    }
    size_t length = split.root.native().size();
    for (const auto& component : split.components) {
        length += 1 + component.size();
    }
    if (!PathFitsTheHost(length)) {
        return std::nullopt;
    }
    return split;
}

fs::path Joined(const SplitPath& split, size_t count) {
    fs::path path = split.root;
    for (size_t i = 0; i < count; ++i) {
        path /= split.components[i];
    }
    return path;
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Walks the components: exact names first (one look at the whole path), then without case. Returns
// the host path and how many components were found.
std::pair<fs::path, size_t> Walk(const SplitPath& split) {
    fs::path exact = Joined(split, split.components.size());
    if (Exists(exact)) {
        return {std::move(exact), split.components.size()};
    }
    fs::path current = split.root;
    for (size_t i = 0; i < split.components.size(); ++i) {
        auto next = detail::FindEntry(current, split.components[i]);
        if (!next) {
            return {std::move(current), i};
        }
        current = std::move(*next);
    }
    return {std::move(current), split.components.size()};
}

} // namespace

std::optional<fs::path> ResolveDosPath(std::string_view dosPath) {
    const auto split = Split(dosPath);
    if (!split) {
        return std::nullopt;
    }
    auto [path, found] = Walk(*split);
    if (found != split->components.size() || !Exists(path)) {
        return std::nullopt;
    }
    std::error_code error;
    if (NamesAFolder(dosPath) && !fs::is_directory(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::optional<fs::path> HostPathForWrite(std::string_view dosPath) {
    const auto split = NamesAFolder(dosPath) ? std::nullopt : Split(dosPath);
    if (!split) {
        return std::nullopt;
    }
    auto [path, found] = Walk(*split);
    for (size_t i = found; i < split->components.size(); ++i) {
        path /= split->components[i];
    }
    return path;
}

std::optional<std::string> DosPathFor(const fs::path& hostPath) {
    if (hostPath.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path path = fs::absolute(hostPath, error).lexically_normal();
    if (error) {
        return std::nullopt;
    }
    const auto drives = CurrentDriveMap();
    std::optional<char> bestDrive;
    size_t bestDepth = 0;
    fs::path bestRest;
    for (const auto& [letter, root] : *drives) {
        const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
        if (rootEnd != root.end() && !(rootEnd->empty() && std::next(rootEnd) == root.end())) {
            continue;
        }
        const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
        if (!bestDrive || depth > bestDepth) {
            bestDrive = letter;
            bestDepth = depth;
            bestRest.clear();
            for (auto it = pathAt; it != path.end(); ++it) {
                if (!it->empty()) {
                    bestRest /= *it;
                }
            }
        }
    }
    if (!bestDrive) {
        return std::nullopt;
    }
    std::string dos{*bestDrive, ':', '\\'};
    bool first = true;
    for (const auto& component : bestRest) {
        if (!first) {
            dos += '\\';
        }
        dos += component.string();
        first = false;
    }
    return dos;
}

std::vector<char> ListDrives() {
    std::vector<char> letters;
    for (const auto& [letter, root] : *CurrentDriveMap()) {
        letters.push_back(letter);
    }
    return letters;
}

bool FileExists(std::string_view dosPath) {
    const auto path = ResolveDosPath(dosPath);
    if (!path) {
        return false;
    }
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool isFile = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return isFile;
}

bool DeleteFile(std::string_view dosPath) {
    const auto path = ResolveDosPath(dosPath);
    if (!path) {
        return false;
    }
    struct stat info {};
    if (lstat(path->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    if (unlink(path->c_str()) != 0) {
        return false;
    }
    detail::NoteOwnFileChange();
    return true;
}

} // namespace platform
