#pragma once
// Checks that bytes form a complete Standard MIDI File before the player gets them: the player
// itself skips a damaged file silently, so the sequencer could not report it.
#include <cstdint>
#include <vector>

namespace platform::midi {

// True for a header chunk of formats 0 to 2 followed by its declared number of track chunks, each
// within the file and made of well-formed events.
bool IsWellFormedSmf(const std::vector<uint8_t>& bytes);

} // namespace platform::midi
