#pragma once
// Checks a Standard MIDI File before the player gets it and keeps only what the player reads: the
// player skips a damaged file silently (so the sequencer could not report it) and counts every chunk
// after the header as a track (so a file with other chunks would lose its music).
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::midi {

// For a header chunk of formats 0 to 2 followed by its declared number of track chunks, each within
// the file and made of well-formed events: the header (its six defined bytes) and the track chunks.
// nullopt for anything else.
std::optional<std::vector<uint8_t>> PlayableSmf(const std::vector<uint8_t>& bytes);

} // namespace platform::midi
