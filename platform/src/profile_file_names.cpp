/*
 * Turns the file name given to a profile function into a host path and remembers the answer
 * briefly, so that a run of reads does not search the folders each time. A remembered answer is
 * used only while it is young and this process has changed no file since. The lock is not held
 * during a search, so two threads may resolve the same name at once; the later one to finish
 * leaves its answer.
 */
#include "platform/src/profile_file_names.h"

#include "platform/paths.h"
#include "platform/src/host_lookup.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::detail {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kWinIni = "WIN.INI";
constexpr auto kRememberFor = std::chrono::milliseconds(250);
constexpr size_t kRememberedFiles = 256;

struct Remembered {
    fs::path host;
    Clock::time_point resolvedAt;
    uint64_t ownChanges; // a file written or deleted since may change what the name means
};

// The mutex guards the map, whose keys come from RememberKey.
struct RememberedFiles {
    std::mutex mutex;
    std::unordered_map<std::string, Remembered> files;
};

// Never destroyed: profiles may still be read while the process exits.
RememberedFiles& TheRememberedFiles() {
    static auto* remembered = new RememberedFiles;
    return *remembered;
}

void AppendVariable(std::string& key, const char* name) {
    const char* value = std::getenv(name);
    // The zero keeps neighbours apart: "ab" then "c" must not give the same key as "a" then "bc".
    // An unset variable counts as an empty one.
    key.push_back('\0');
    key.append(value == nullptr ? "" : value);
}

// The same name means another file when the folders it is resolved against change.
std::string RememberKey(std::string_view name) {
    std::string key(name);
    AppendVariable(key, "HOME");
    AppendVariable(key, "WINDIR");
    AppendVariable(key, "KESTRAVO_HOME");
    return key;
}

// `exists` tells a file that was found from a path where a new one would be made; only the first
// kind is remembered.
std::optional<fs::path> Resolve(std::string_view name, bool& exists) {
    if (name.find_first_of("\\/:") == std::string_view::npos) {
        const fs::path folder = WindowsDirectoryHost();
        const auto found = FindEntry(folder, name);
        exists = found.has_value();
        // A missing file gets the name spelled as the caller gave it.
        return found.value_or(folder / std::string(name));
    }
    if (const auto found = ResolveDosPath(name)) {
        exists = true;
        return found;
    }
    exists = false;
    return HostPathForWrite(name);
}

} // namespace

std::optional<fs::path> ProfileHostFile(const char* file) {
    const std::string_view name = (file == nullptr || *file == '\0') ? kWinIni : file;
    if (name.front() == '/') {
        return HostPathForWrite(name); // no folder to search
    }
    std::string key = RememberKey(name);
    const auto now = Clock::now();
    auto& remembered = TheRememberedFiles();
    {
        std::lock_guard lock(remembered.mutex);
        const auto found = remembered.files.find(key);
        if (found != remembered.files.end() && now - found->second.resolvedAt < kRememberFor &&
            found->second.ownChanges == OwnFileChanges()) {
            return found->second.host;
        }
    }
    // Read before the search: if this process changes a file meanwhile, the entry carries the
    // older count and the next call resolves again. Read afterwards, the count would hide that
    // change.
    const uint64_t changes = OwnFileChanges();
    bool exists = false;
    auto host = Resolve(name, exists);
    std::lock_guard lock(remembered.mutex);
    if (host && exists) {
        // At the limit the whole map is emptied, which costs only new searches, as entries expire
        // soon anyway.
        if (remembered.files.size() >= kRememberedFiles) {
            remembered.files.clear();
        }
        remembered.files[std::move(key)] = Remembered{*host, now, changes};
    } else {
        // Drops an older answer too, for a file that has since gone.
        remembered.files.erase(key);
    }
    return host;
}

} // namespace platform::detail
