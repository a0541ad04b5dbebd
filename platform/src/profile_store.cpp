#include "profile_store.h"

#include "atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr size_t kCachedFiles = 32;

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
    IniDocument document;
    bool exists = false;
    bool unreadable = false; // there, but not a file we could read: never overwritten
    bool held = false;       // changed in a batch, not yet written
    uint64_t lastUse = 0;
};

struct Store {
    std::mutex mutex;
    std::unordered_map<std::string, CachedFile> files;
    int batches = 0;
    uint64_t uses = 0;
};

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

// Loads the file into `cached` unless the copy there is still the file on disk.
void Refresh(const fs::path& file, CachedFile& cached) {
    if (cached.held) {
        return;
    }
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        cached = CachedFile{};
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        cached = CachedFile{};
        cached.unreadable = true;
        return;
    }
    if (cached.exists && cached.stamp == StampOf(info)) {
        return;
    }
    cached = CachedFile{};
    cached.unreadable = true;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::string text;
    // The stamp of the opened file, so a change during the read is seen next time.
    if (fstat(fd, &info) == 0 && ReadWhole(fd, text)) {
        cached.stamp = StampOf(info);
        cached.document = IniDocument::Parse(text);
        cached.exists = true;
        cached.unreadable = false;
    }
    close(fd);
}

void EvictOldest(Store& store) {
    while (store.files.size() > kCachedFiles) {
        auto oldest = store.files.end();
        for (auto it = store.files.begin(); it != store.files.end(); ++it) {
            if (!it->second.held &&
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

CachedFile& Use(Store& store, const fs::path& file) {
    auto [it, inserted] = store.files.try_emplace(file.string());
    Refresh(file, it->second);
    it->second.lastUse = ++store.uses;
    if (inserted && store.files.size() > kCachedFiles) {
        const std::string key = it->first;
        EvictOldest(store);
        return store.files.at(key);
    }
    return it->second;
}

bool Write(const fs::path& file, CachedFile& cached) {
    if (!ReplaceFile(file, cached.document.Serialize())) {
        cached = CachedFile{}; // read the file as it is on disk next time
        return false;
    }
    struct stat info {};
    cached.held = false;
    cached.exists = stat(file.c_str(), &info) == 0;
    cached.stamp = cached.exists ? StampOf(info) : FileStamp{};
    return true;
}

bool FolderExists(const fs::path& file) {
    struct stat info {};
    const fs::path folder = file.parent_path();
    return stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FlushHeld(Store& store) {
    bool ok = true;
    for (auto& [name, cached] : store.files) {
        if (cached.held) {
            ok = Write(name, cached) && ok;
        }
    }
    return ok;
}

} // namespace

void ReadProfile(const fs::path& file, const std::function<void(const IniDocument*)>& read) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    const CachedFile& cached = Use(store, file);
    read(cached.exists || cached.held ? &cached.document : nullptr);
}

bool EditProfile(const fs::path& file, const std::function<bool(IniDocument&)>& edit) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    CachedFile& cached = Use(store, file);
    if (cached.unreadable) {
        return false;
    }
    if (!edit(cached.document)) {
        return true;
    }
    if (!FolderExists(file)) {
        cached = CachedFile{};
        return false;
    }
    if (store.batches > 0) {
        cached.held = true;
        return true;
    }
    return Write(file, cached);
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
    std::erase_if(store.files, [](const auto& entry) { return !entry.second.held; });
}

} // namespace platform::detail
