#pragma once
// 16-bit MIDI handles, shared by outputs and inputs so that one handle never means two devices.
#include <cstdint>

namespace platform::midi {

uint16_t AcquireHandle(); // never 0, never one still in use
void ReleaseHandle(uint16_t handle);

} // namespace platform::midi
