/*
 * Puts an inotify watch on the folder of each file and on every folder above it up to the root,
 * and remembers for each watch which entry matters. Quiet then empties the queue of events and
 * tells whether one of them concerned such an entry. It can answer true only after Watch has
 * succeeded, and broken_ is never reset, so one failure makes every later look answer false.
 */
#include "card/aweman/change_watch.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace card {

namespace {
// IN_ONLYDIR makes adding the watch fail when the path is no folder.
constexpr uint32_t kFileFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                       IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kAncestorEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// After these the watch no longer follows the path.
constexpr uint32_t kWatchLost = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
} // namespace

// Non-blocking, so that Quiet can read until the queue is empty instead of waiting for the next
// event.
ChangeWatch::ChangeWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    broken_ = fd_ < 0;
}

ChangeWatch::~ChangeWatch() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool ChangeWatch::AddFolder(const std::filesystem::path& folder, const std::string& entry) {
    // One folder may be one file's folder and another file's ancestor: the masks add up.
    const int wd = inotify_add_watch(fd_, folder.c_str(),
                                     (entry.empty() ? kFileFolderEvents : kAncestorEvents) | IN_MASK_ADD);
    if (wd < 0) {
        return false;
    }
    // The kernel gives the same descriptor for a folder already watched, so one descriptor may
    // carry several entries.
    entries_.emplace(wd, entry);
    return true;
}

bool ChangeWatch::Watch(const std::filesystem::path& file) {
    if (broken_) {
        return false;
    }
    const std::filesystem::path absolute = file.lexically_normal();
    if (!absolute.is_absolute() || !absolute.has_parent_path()) {
        broken_ = true;
        return false;
    }
    std::filesystem::path folder = absolute.parent_path();
    if (!AddFolder(folder, "")) {
        broken_ = true;
        return false;
    }
    // For /a/b/c.dat, /a/b is watched for every entry, then /a for "b" and / for "a"; the root has
    // no relative part and ends the loop.
    while (folder.has_relative_path()) {
        const std::string entry = folder.filename().string();
        folder = folder.parent_path();
        if (!AddFolder(folder, entry)) {
            broken_ = true;
            return false;
        }
    }
    watching_ = true;
    return true;
}

bool ChangeWatch::Quiet() {
    if (broken_ || !watching_) {
        return false;
    }
    bool quiet = true;
    // Room for at least 64 events with the longest names; a read into a buffer too small for the
    // next event would fail.
    alignas(struct inotify_event) char buffer[64 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EAGAIN) {
            return quiet;
        }
        if (got <= 0) {
            broken_ = true;
            return false;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            // Moves on before any continue below, or a skipped event would be read forever.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            // Tested before the lookup, because an overflow event carries no watch descriptor of
            // ours and would be passed over as a removed watch.
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                quiet = false; // events were lost: something may have changed anywhere
                continue;
            }
            const auto [first, last] = entries_.equal_range(event->wd);
            if (first == last) {
                continue; // a watch already removed
            }
            if ((event->mask & kWatchLost) != 0) {
                broken_ = true;
                return false;
            }
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            for (auto it = first; it != last; ++it) {
                if (it->second.empty() || it->second == name) {
                    quiet = false;
                }
            }
        }
    }
}

} // namespace card
