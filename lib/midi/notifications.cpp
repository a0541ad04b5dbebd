/*
 * Keeps the registered window up to date for callers and posts bank-switch notices to it.
 */
#include "lib/midi/notifications.h"

#include "lib/manager/registered_window.h"
#include "platform/messages.h"

namespace talmiron {

uint16_t RegisterHandle(uint16_t window, int16_t set) {
    if (set != 0) {
        SetRegisteredWindow(window);
    }
    return RegisteredWindow();
}

void NotifyLoadBank(intptr_t value) {
    // Read once, so the window tested is the one posted to even if another thread registers a
    // different one meanwhile.
    const uint16_t window = RegisteredWindow();
    if (window != 0) {
        platform::PostMessage(window, WM_USER_LOADBANK, 0, value);
    }
}

} // namespace talmiron
