#pragma once
// The window that TALMIRON posts its notifications to; 0 while none is registered.
// Reset at library start.
#include <cstdint>

namespace talmiron {

uint16_t RegisteredWindow();
void SetRegisteredWindow(uint16_t window);

} // namespace talmiron
