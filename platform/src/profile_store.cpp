#include "platform/src/profile_store.h"

#include "platform/file_replace.h"
#include "platform/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr size_t kCachedFiles = 32;

// File times come from a clock that may move only every few milliseconds, or every one or two
// seconds on some file systems, so a file changed twice within one tick can keep its size and time.
// A parsed copy is therefore only trusted on its stamp once it was confirmed, against the file's
// bytes, well after the file's time; until then every use compares the bytes again.
constexpr int64_t kFineClockTick = 20'000'000;           // ns; twice the coarsest kernel clock tick
constexpr int64_t kWholeSecondClockTick = 2'000'000'000; // times without nanoseconds
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

int64_t RealTimeNow() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * kNanosecondsPerSecond + now.tv_nsec;
}

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

struct CachedFile {
    FileStamp stamp;
    size_t textHash = 0;     // of the bytes the document was parsed from or written as
    int64_t confirmedAt = 0; // when the file was last known to hold those bytes
    IniDocument document;
    bool exists = false;
    bool unreadable = false;            // there, but not a file we could read: never overwritten
    std::vector<ProfileEdit> heldEdits; // made in a batch, not yet written
    uint64_t lastUse = 0;
    uint64_t copy = 0; // which copy of the file this is, for readers (ReadProfile with `seen`)

    bool Held() const { return !heldEdits.empty(); }
};

struct Store {
    std::mutex mutex;
    std::unordered_map<std::string, CachedFile> files;
    int batches = 0;
    uint64_t uses = 0;
};

// Numbers the copies of files kept, for readers; guarded by the store's lock.
uint64_t nextCopy = 0;

// `cached` from now on is another copy: readers that had the old one read this one as it is.
void NewCopy(CachedFile& cached) {
    cached.copy = ++nextCopy;
}

// Never destroyed: a batch may end, and its writes must reach the disk, while the process exits.
Store& TheStore() {
    static auto* store = new Store;
    return *store;
}

bool ReadWhole(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
}

size_t HashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// True while a change of the file could still leave its stamp as it is.
bool MayHaveChangedUnseen(const CachedFile& cached) {
    const int64_t modified = cached.stamp.seconds * kNanosecondsPerSecond + cached.stamp.nanoseconds;
    const int64_t tick = cached.stamp.nanoseconds == 0 ? kWholeSecondClockTick : kFineClockTick;
    return cached.confirmedAt - modified <= tick;
}

// Loads the file into `cached` unless the copy there is still the file on disk; with `compareBytes`,
// that is confirmed against the file's bytes whatever its stamp says.
void Refresh(const fs::path& file, CachedFile& cached, bool compareBytes) {
    if (cached.Held()) {
        return;
    }

    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        cached = CachedFile{};
        NewCopy(cached);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        cached = CachedFile{};
        cached.unreadable = true;
        NewCopy(cached);
        return;
    }
    if (!compareBytes && cached.exists && cached.stamp == StampOf(info) && !MayHaveChangedUnseen(cached)) {
        return;
    }
    NewCopy(cached);
    const int64_t readAt = RealTimeNow();
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    // The stamp of the opened file, so a change during the read is seen next time.
    if (fd < 0 || fstat(fd, &info) != 0 || !ReadWhole(fd, text)) {
        cached = CachedFile{};
        cached.unreadable = true;
        NewCopy(cached);
    } else {
        const size_t hash = HashOf(text);
        if (!cached.exists || cached.stamp != StampOf(info) || cached.textHash != hash) {
            cached.document = IniDocument::Parse(text);
        }
        cached.stamp = StampOf(info);
        cached.textHash = hash;
        cached.confirmedAt = readAt;
        cached.exists = true;
        cached.unreadable = false;
    }
    if (fd >= 0) {
        close(fd);
    }
}

// Never the file in use, nor one with held changes: with every other file held, the store grows.
void EvictOldest(Store& store, const CachedFile& inUse) {
    while (store.files.size() > kCachedFiles) {
        auto oldest = store.files.end();
        for (auto it = store.files.begin(); it != store.files.end(); ++it) {
            if (!it->second.Held() && &it->second != &inUse &&
                (oldest == store.files.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == store.files.end()) {
            return;
        }
        store.files.erase(oldest);
    }
}

CachedFile& Use(Store& store, const fs::path& file, bool compareBytes = false) {
    auto [it, inserted] = store.files.try_emplace(file.string());
    Refresh(file, it->second, compareBytes);
    it->second.lastUse = ++store.uses;
    if (inserted && store.files.size() > kCachedFiles) {
        EvictOldest(store, it->second); // erasing other entries leaves this one in place
    }
    return it->second;
}

bool Write(const fs::path& file, CachedFile& cached) {
    const std::string text = cached.document.Serialize();
    const int64_t writtenAt = RealTimeNow();
    if (!ReplaceFile(file, text)) {
        cached = CachedFile{}; // read the file as it is on disk next time
        return false;
    }
    struct stat info {};
    cached.exists = stat(file.c_str(), &info) == 0;
    cached.stamp = cached.exists ? StampOf(info) : FileStamp{};
    cached.textHash = HashOf(text);
    cached.confirmedAt = writtenAt;
    return true;
}

bool FolderExists(const fs::path& file) {
    struct stat info {};
    const fs::path folder = file.parent_path();
    return stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The held edits applied again to the file as it is now, so that what other processes wrote
// since the batch began stays.
bool WriteHeld(const fs::path& file, CachedFile& cached) {
    const FolderLock lock(file);
    const std::vector<ProfileEdit> edits = std::move(cached.heldEdits);
    const uint64_t lastUse = cached.lastUse;
    cached = CachedFile{};
    cached.lastUse = lastUse;
    Refresh(file, cached, true);
    if (cached.unreadable) {
        return false;
    }
    bool changed = false;
    for (const auto& edit : edits) {
        changed = edit.ApplyTo(cached.document) || changed;
    }
    if (!changed) {
        return true;
    }
    if (!FolderExists(file)) {
        cached = CachedFile{};
        return false;
    }
    return Write(file, cached);
}

bool FlushHeld(Store& store) {
    bool ok = true;
    for (auto& [name, cached] : store.files) {
        if (cached.Held()) {
            ok = WriteHeld(name, cached) && ok;
        }
    }
    return ok;
}

} // namespace

void ReadProfile(const fs::path& file, const std::function<void(const IniDocument*)>& read) {
    uint64_t seen = 0;
    ReadProfile(file, seen, read);
}

void ReadProfile(const fs::path& file, uint64_t& seen, const std::function<void(const IniDocument*)>& read) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto kept = seen == 0 ? store.files.end() : store.files.find(file.string());
    const bool same = kept != store.files.end() && kept->second.copy == seen;
    CachedFile& cached = same ? kept->second : Use(store, file);
    if (same) {
        cached.lastUse = ++store.uses; // this reader looked at the disk already
    }
    if (cached.copy == 0) {
        NewCopy(cached);
    }
    seen = cached.copy;
    read(cached.exists || cached.Held() ? &cached.document : nullptr);
}

bool ProfileEdit::ApplyTo(IniDocument& document) const {
    if (!key) {
        return document.DeleteSection(section);
    }
    if (!value) {
        return document.DeleteKey(section, *key);
    }
    return document.Set(section, *key, *value);
}

bool EditProfile(const fs::path& file, const ProfileEdit& edit) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Outside a batch, the file is read again under the lock: the copy kept may predate another
    // process's write.
    std::optional<FolderLock> folderLock;
    if (store.batches == 0) {
        folderLock.emplace(file);
    }
    CachedFile& cached = Use(store, file, folderLock.has_value());
    if (cached.unreadable) {
        return false;
    }
    // A file whose folder was seen by an earlier edit of the batch is checked again when it is written.
    const bool folderSeen = store.batches > 0 && cached.Held();
    const bool changed = edit.ApplyTo(cached.document);
    if (changed && !folderSeen && !FolderExists(file)) {
        cached = CachedFile{};
        return false;
    }
    if (store.batches > 0) {
        cached.heldEdits.push_back(edit); // applied again when written, even when it changed nothing here
        return true;
    }
    return !changed || Write(file, cached);
}

void BeginProfileBatch() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    ++store.batches;
}

void EndProfileBatch() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.batches > 0 && --store.batches == 0) {
        FlushHeld(store);
    }
}

bool FlushProfiles() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    return FlushHeld(store);
}

void ForgetParsedProfiles() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    std::erase_if(store.files, [](const auto& entry) { return !entry.second.Held(); });
}

} // namespace platform::detail
