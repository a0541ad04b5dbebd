#pragma once
// KESTRAVO.MID, the about box's demo music: a short piece for lead, pad, bass and drums on the card's
// General MIDI bank, written as a Standard MIDI File (format 1, ticks per quarter note).
#include <cstdint>
#include <vector>

namespace kestravo::music {

inline constexpr uint16_t kTicksPerQuarter = 480;

// The whole file.
std::vector<uint8_t> ComposeDemoMusic();

} // namespace kestravo::music
