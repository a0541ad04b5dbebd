#include "synth/effects_midi_output.h"

namespace talmiron {

// SEAM: the platform's MIDI output devices are not there yet, so the mapper never opens and the
// register writes run without it. Switch to platform::MidiOutOpen(-1, ...) / MidiOutClose once
// platform/midi.h exists.
std::optional<uint16_t> OpenEffectsMidiOutput() {
    return std::nullopt;
}

void CloseEffectsMidiOutput(uint16_t) {}

} // namespace talmiron
