/*
 * Makes temporary folders whose names carry the id of the process that made them, and deletes
 * those whose process is gone. The name built by MakeOwnedTempFolder is what OwnerOf parses back
 * during the removal, so both must keep the same shape.
 */
#include "platform/owned_temp_folders.h"

#include "platform/src/stale_temporaries.h"

#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kUniquePart = 6; // mkdtemp's XXXXXX

// The process of a folder called PREFIX + "-PID-XXXXXX"; 0 for any other name.
pid_t OwnerOf(std::string_view name, const std::string& prefix) {
    const std::string start = prefix + "-";
    if (!name.starts_with(start) || name.size() < start.size() + 2 + kUniquePart) {
        return 0;
    }
    // With prefix "ab", "ab-123-XyZ789" has 13 characters: 13 - 3 - 6 - 1 leaves 3, the "123". The
    // size check above keeps at least one character here.
    const std::string_view middle = name.substr(start.size(), name.size() - start.size() - kUniquePart - 1);
    if (name[name.size() - kUniquePart - 1] != '-') {
        return 0;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    // Digits must fill the whole middle, so "12x" gives 0, and so does a negative number, which
    // from_chars accepts.
    return error == std::errc() && end == middle.data() + middle.size() && pid > 0 ? pid : 0;
}

} // namespace

fs::path MakeOwnedTempFolder(const fs::path& folder, const std::string& prefix) {
    std::string pattern = (folder / (prefix + "-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

void RemoveAbandonedTempFolders(const fs::path& folder, const std::string& prefix) {
    // Collected first, so that nothing is deleted from the folder while it is being listed.
    std::vector<fs::path> abandoned;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const pid_t owner = OwnerOf(entry->d_name, prefix);
            if (owner != 0 && detail::ProcessGone(owner)) {
                abandoned.push_back(folder / entry->d_name);
            }
        }
        closedir(listing);
    }
    for (const fs::path& path : abandoned) {
        std::error_code ignored;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (fs::is_directory(fs::symlink_status(path, ignored))) {
            fs::remove_all(path, ignored);
        }
    }
}

} // namespace platform
