#include "app/core/common/private_temp_folder.h"

#include "platform/owned_temp_folders.h"
#include "platform/paths.h"

#include <mutex>
#include <set>
#include <system_error>

namespace kestravo {

namespace {

constexpr const char* kPrefix = "kestravo";

// The folders of this run that exist now, for a run ended by a signal.
struct OwnFolders {
    std::mutex mutex;
    std::set<std::filesystem::path> folders;
};

OwnFolders& Own() {
    static auto* own = new OwnFolders; // never destroyed: a signal may come while the process exits
    return *own;
}

void Remove(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

PrivateTempFolder::PrivateTempFolder() {
    // Made and noted under one lock: a signal's removal never misses a folder just made.
    std::lock_guard lock(Own().mutex);
    folder_ = platform::MakeOwnedTempFolder(platform::TempDirectoryHost(), kPrefix);
    if (!folder_.empty()) {
        Own().folders.insert(folder_);
    }
}

PrivateTempFolder::~PrivateTempFolder() {
    if (!folder_.empty()) {
        std::lock_guard lock(Own().mutex);
        Own().folders.erase(folder_);
        Remove(folder_);
    }
}

std::string PrivateTempFolder::PathOf(const std::string& fileName) const {
    const std::filesystem::path file = folder_ / fileName;
    return platform::DosPathFor(file).value_or(file.string());
}

void RemoveAbandonedTempFolders() {
    platform::RemoveAbandonedTempFolders(platform::TempDirectoryHost(), kPrefix);
}

void RemoveOwnTempFoldersAtEnd() {
    Own().mutex.lock(); // never given back: no folder is made after this
    for (const auto& folder : Own().folders) {
        // A file written into the folder while it goes keeps it; then it goes once more.
        for (int attempt = 0; attempt < 100 && std::filesystem::exists(folder); ++attempt) {
            Remove(folder);
        }
    }
}

} // namespace kestravo
