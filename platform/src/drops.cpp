/*
 * Keeps lists of dropped files under numeric handles, from CreateDrop until DragFinish. One mutex
 * guards the registry, and queries copy text out under it, so no caller holds a pointer into a
 * list that another thread may erase.
 */
#include "platform/drops.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {
struct DropRegistry {
    std::mutex mutex;
    std::unordered_map<DropHandle, std::vector<std::string>> drops;
    DropHandle next = 1;
};

DropRegistry& Registry() {
    static DropRegistry registry;
    return registry;
}

constexpr uint16_t kQueryCount = 0xFFFF;
} // namespace

DropHandle CreateDrop(std::vector<std::string> dosPaths) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // 0 is not given out, and after the counter wraps, handles still in use are passed over.
    while (registry.next == 0 || registry.drops.count(registry.next) != 0) {
        ++registry.next;
    }
    const DropHandle handle = registry.next++;
    registry.drops[handle] = std::move(dosPaths);
    return handle;
}

uint16_t DragQueryFile(DropHandle drop, uint16_t index, char* buffer, uint16_t capacity) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.drops.find(drop);
    if (found == registry.drops.end()) {
        return 0;
    }
    const auto& files = found->second;
    if (index == kQueryCount) {
        // The count stops at 0xFFFE: 70,000 files are reported as 65,534.
        return static_cast<uint16_t>(std::min<size_t>(files.size(), kQueryCount - 1));
    }
    if (index >= files.size() || buffer == nullptr || capacity == 0) {
        return 0;
    }
    // One byte is left for the zero: with capacity 5, "C:\A.TXT" becomes "C:\A" and 4 is returned.
    const size_t copied = std::min<size_t>(files[index].size(), capacity - 1u);
    std::memcpy(buffer, files[index].data(), copied);
    buffer[copied] = '\0';
    return static_cast<uint16_t>(copied);
}

void DragFinish(DropHandle drop) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Erasing an unknown or already finished handle does nothing.
    registry.drops.erase(drop);
}

} // namespace platform
