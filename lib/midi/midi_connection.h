#pragma once
// The application's MIDI connection: the mapper output and input device 0, opened and closed together.
#include <cstdint>

namespace talmiron {

// on non-zero opens (once), 0 closes; 1 for success, 0 when a device could not be opened.
int16_t SwitchMidi(int16_t on);
// Sends the low bytes of the three values as one short message; 0 when MIDI is closed.
int16_t SendMidi(int16_t status, int16_t data1, int16_t data2);
// Clears the channel bits, reports a note-on (1) with its note and velocity, and passes the message
// on to the output while MIDI is open.
int16_t CheckMidiData(uint32_t message, uint16_t* note, uint16_t* velocity);

} // namespace talmiron
