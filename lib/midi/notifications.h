#pragma once
// The registered window and the bank-switch notification posted to it.
#include "contracts/window_messages.h"

#include <cstdint>

namespace talmiron {

constexpr uint16_t WM_USER_LOADBANK = contracts::messages::kLoadBank;

// With set non-zero the window becomes the registered one first (0 unregisters); returns the
// registered window.
uint16_t RegisterHandle(uint16_t window, int16_t set);
// Posts WM_USER_LOADBANK with the value as lParam when a window is registered; never waits.
void NotifyLoadBank(intptr_t value);

} // namespace talmiron
