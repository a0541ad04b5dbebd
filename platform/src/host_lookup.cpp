#include "platform/src/host_lookup.h"

#include "platform/src/ascii_case.h"

#include <atomic>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unordered_map>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

// Listing a folder costs far more than looking at its time, and DOS paths in upper case are the
// rule (recent files), so the name found without case is kept until the folder's time changes:
// that happens whenever an entry is created, removed or renamed in it.
struct FoundName {
    struct timespec folderTime;
    uint64_t ownChanges;
    std::optional<std::string> name;
};

constexpr size_t kRememberedNames = 4096;

std::atomic<uint64_t> ownFileChanges{0};

struct RememberedNames {
    std::mutex mutex;
    std::unordered_map<std::string, FoundName> names;
};

// Never destroyed: paths may still be resolved while the process exits.
RememberedNames& Remembered() {
    static auto* remembered = new RememberedNames;
    return *remembered;
}

std::optional<std::string> ListAndFind(const fs::path& folder, std::string_view name) {
    std::error_code error;
    std::optional<std::string> best;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (EqualsNoCase(candidate, name) && (!best || candidate < *best)) {
            best = std::move(candidate);
        }
    }
    return best;
}

} // namespace

std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / fs::path(std::string(name));
    struct stat info {};
    if (lstat(exact.c_str(), &info) == 0) {
        return exact;
    }
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    std::string key = folder.string();
    key.push_back('\0');
    key.append(name);
    std::optional<std::string> found;
    auto& remembered = Remembered();
    {
        std::lock_guard lock(remembered.mutex);
        const auto it = remembered.names.find(key);
        if (it != remembered.names.end() && it->second.ownChanges == OwnFileChanges() &&
            it->second.folderTime.tv_sec == info.st_mtim.tv_sec &&
            it->second.folderTime.tv_nsec == info.st_mtim.tv_nsec) {
            found = it->second.name;
            return found ? std::optional<fs::path>(folder / *found) : std::nullopt;
        }
    }
    const uint64_t changes = OwnFileChanges();
    found = ListAndFind(folder, name);
    std::lock_guard lock(remembered.mutex);
    if (remembered.names.size() >= kRememberedNames) {
        remembered.names.clear();
    }
    remembered.names[std::move(key)] = FoundName{info.st_mtim, changes, found};
    return found ? std::optional<fs::path>(folder / *found) : std::nullopt;
}

void NoteOwnFileChange() {
    ownFileChanges.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t OwnFileChanges() {
    return ownFileChanges.load(std::memory_order_acquire);
}

bool IsRegularFile(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace platform::detail
