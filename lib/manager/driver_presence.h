#pragma once
// Whether the makers' SysEx MIDI driver is installed and running.
#include <cstdint>

namespace talmiron {

// The driver's own answer to "IsDriverLoaded", 0 when its file or the entry is missing.
int16_t TestDriver();

} // namespace talmiron
