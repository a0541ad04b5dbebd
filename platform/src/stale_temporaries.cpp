#include "platform/src/stale_temporaries.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <unistd.h>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".tmp";

std::string Prefix(const fs::path& destination) {
    return "." + destination.filename().string() + ".";
}

// The process that made a temporary called PREFIX + "PID.N.tmp"; 0 for any other name.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) {
        return 0;
    }
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    unsigned serial = 0;
    if (error != std::errc() || pid <= 0 || end == middle.data() + middle.size() || *end != '.' ||
        std::from_chars(end + 1, middle.data() + middle.size(), serial).ptr !=
            middle.data() + middle.size()) {
        return 0;
    }
    return pid;
}

} // namespace

bool ProcessGone(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

fs::path TemporaryName(const fs::path& destination, pid_t pid, unsigned serial) {
    return destination.parent_path() /
           (Prefix(destination) + std::to_string(pid) + "." + std::to_string(serial) + std::string(kSuffix));
}

void RemoveStaleTemporaries(const fs::path& destination) {
    const fs::path folder = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const std::string prefix = Prefix(destination);
    while (const dirent* entry = readdir(listing)) {
        const pid_t owner = OwnerOf(entry->d_name, prefix);
        if (owner != 0 && ProcessGone(owner)) {
            unlinkat(dirfd(listing), entry->d_name, 0);
        }
    }
    closedir(listing);
}

} // namespace platform::detail
