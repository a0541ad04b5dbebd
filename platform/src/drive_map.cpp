/*
 * Builds the table of drive letters from built-in defaults and DRIVES.INI, and keeps it until
 * something it depends on changes. Each lookup gathers a fresh Source and compares it with the one
 * behind the cached map, so an unchanged setup costs a few stat calls instead of a folder listing
 * and a parse. Callers get a shared, constant map, which stays valid for them after a newer one
 * takes its place in the cache.
 */
#include "platform/src/drive_map.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/src/ascii_case.h"
#include "platform/src/host_lookup.h"
#include "platform/text_helpers.h"

#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDrivesFile = "DRIVES.INI";
constexpr const char* kDrivesSection = "Drives";
constexpr uint32_t kListBuffer = 4096;
constexpr uint32_t kValueBuffer = 4096;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What the map was built from: the home folder, the Windows directory (its time changes when
// DRIVES.INI appears, goes or is renamed) and DRIVES.INI itself.
struct Source {
    fs::path home;
    fs::path windowsDirectory;
    struct timespec folderTime = {};
    uint64_t ownChanges = 0; // our own writes may have replaced DRIVES.INI within one clock tick
    std::optional<fs::path> drivesFile;
    struct timespec fileTime = {};
    // -1 stands for no file, which keeps a missing DRIVES.INI distinct from an empty one of size
    // 0.
    off_t fileSize = -1;
};

// "/srv/music/" has an empty last component, so its parent, "/srv/music", is taken; the root "/"
// stays as it is.
fs::path WithoutTrailingSlash(fs::path folder) {
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder != folder.root_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

// Starts from the two defaults and applies the keys in file order, so for a repeated letter the
// later key works on the result of the earlier one.
DriveMap ReadDriveMap(const std::optional<fs::path>& drivesFile) {
    DriveMap drives{{'C', HomeDirectoryHost()}, {'Z', "/"}};
    if (!drivesFile) {
        return drives;
    }
    const std::string file = drivesFile->string();
    std::vector<char> keys(kListBuffer);
    // A null key asks for the names of the keys in the section, one after another, each ending in
    // a zero.
    const uint32_t length =
        GetPrivateProfileString(kDrivesSection, nullptr, "", keys.data(), kListBuffer, file.c_str());
    std::vector<char> value(kValueBuffer);
    for (size_t at = 0; at < length;) {
        const std::string key(keys.data() + at);
        // Steps over the name and its zero: after the key "D" at 0, the next name starts at 2.
        at += key.size() + 1;
        const std::string_view letter = TrimBlanks(key);
        if (letter.size() != 1 || UpperAscii(letter[0]) < 'A' || UpperAscii(letter[0]) > 'Z') {
            continue;
        }
        const char drive = UpperAscii(letter[0]);
        // Looks up the key as it was listed; the trimmed, upper-case letter serves only as the
        // map's key.
        const uint32_t copied = GetPrivateProfileString(kDrivesSection, key.c_str(), "", value.data(),
                                                        kValueBuffer, file.c_str());
        const fs::path folder(std::string(value.data(), copied));
        if (copied == 0) {
            drives.erase(drive);
        } else if (folder.is_absolute()) {
            drives[drive] = WithoutTrailingSlash(folder);
        }
    }
    return drives;
}

struct CachedMap {
    std::mutex mutex;
    Source source;
    std::shared_ptr<const DriveMap> map;
};

} // namespace

std::shared_ptr<const DriveMap> CurrentDriveMap() {
    // Never destroyed: paths may still be resolved while the process exits.
    static auto* state = new CachedMap;
    auto& [mutex, cachedSource, cached] = *state;

    Source source;
    source.home = HomeDirectoryHost();
    source.windowsDirectory = WindowsDirectoryHost();
    source.ownChanges = OwnFileChanges();
    struct stat info {};
    if (stat(source.windowsDirectory.c_str(), &info) == 0) {
        source.folderTime = info.st_mtim;
    }
    // The folder's time was taken before its content is read, so a change made in between can
    // still show up as a difference on the next call.
    std::lock_guard lock(mutex);
    const bool sameFolder = cached && source.home == cachedSource.home &&
                            source.windowsDirectory == cachedSource.windowsDirectory &&
                            source.ownChanges == cachedSource.ownChanges &&
                            SameTime(source.folderTime, cachedSource.folderTime);
    // Looking for the file without case lists the folder; only needed when the folder changed.
    source.drivesFile =
        sameFolder ? cachedSource.drivesFile : FindEntry(source.windowsDirectory, kDrivesFile);
    // When the file cannot be examined, the time stays zero and the size -1, so a file that
    // vanished differs from the cached state and causes a rebuild.
    if (source.drivesFile && stat(source.drivesFile->c_str(), &info) == 0) {
        source.fileTime = info.st_mtim;
        source.fileSize = info.st_size;
    }
    if (!sameFolder || !SameTime(source.fileTime, cachedSource.fileTime) ||
        source.fileSize != cachedSource.fileSize) {
        cached = std::make_shared<const DriveMap>(ReadDriveMap(source.drivesFile));
        cachedSource = std::move(source);
    }
    return cached;
}

} // namespace platform::detail
