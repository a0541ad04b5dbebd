#pragma once
// Playing a MIDI file through the MCI sequencer (the about box's demo music).
#include <cstdint>

namespace talmiron {

// Low 16 bits the MCI device ID, high 16 bits 0; on failure low 16 bits 0xFFFF and an error value in
// the high 16 bits.
uint32_t PlayMidi(const char* file);
// Closes the device, which ends its playback; the close's result (0 for success).
uint32_t StopMidi(uint16_t device);

} // namespace talmiron
