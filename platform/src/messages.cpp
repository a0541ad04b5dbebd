#include "platform/messages.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {
struct WindowRegistry {
    std::mutex mutex;
    std::unordered_map<WindowHandle, MessageSink*> sinks;
    WindowHandle next = 1;
};

WindowRegistry& Registry() {
    static WindowRegistry registry;
    return registry;
}
} // namespace

WindowHandle RegisterWindow(MessageSink* sink) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Handles are 16 bits and never 0; skip any still in use after a wrap-around.
    while (registry.next == 0 || registry.sinks.count(registry.next) != 0) {
        ++registry.next;
    }
    const WindowHandle handle = registry.next++;
    registry.sinks[handle] = sink;
    return handle;
}

void UnregisterWindow(WindowHandle window) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.sinks.erase(window);
}

bool IsWindow(WindowHandle window) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    return registry.sinks.count(window) != 0;
}

bool PostMessage(WindowHandle window, uint16_t message, uint16_t wParam, intptr_t lParam) {
    auto& registry = Registry();
    // The sink only queues, so calling it under the lock cannot re-enter the registry.
    std::lock_guard lock(registry.mutex);
    const auto found = registry.sinks.find(window);
    if (found == registry.sinks.end() || found->second == nullptr) {
        return false;
    }
    found->second->Queue(PostedMessage{window, message, wParam, lParam});
    return true;
}

} // namespace platform
