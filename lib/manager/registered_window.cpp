#include "lib/manager/registered_window.h"

#include <atomic>

namespace talmiron {

namespace {
// Read from the SysEx driver's thread as well as the caller's.
std::atomic<uint16_t> registeredWindow = 0;
} // namespace

uint16_t RegisteredWindow() {
    return registeredWindow;
}

void SetRegisteredWindow(uint16_t window) {
    registeredWindow = window;
}

} // namespace talmiron
