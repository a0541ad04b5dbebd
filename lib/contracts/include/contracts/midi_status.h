#pragma once
// MIDI status bytes: the kinds of channel message (the high nibble, with the channel in the low one)
// and the system bytes the program, the card and the drivers look for.
#include <cstdint>

namespace contracts::midi {

inline constexpr uint8_t kNoteOff = 0x80;
inline constexpr uint8_t kNoteOn = 0x90;
inline constexpr uint8_t kKeyPressure = 0xA0;
inline constexpr uint8_t kControlChange = 0xB0;
inline constexpr uint8_t kProgramChange = 0xC0;
inline constexpr uint8_t kChannelPressure = 0xD0;
inline constexpr uint8_t kPitchBend = 0xE0;
inline constexpr uint8_t kSysExStart = 0xF0;
inline constexpr uint8_t kSysExEnd = 0xF7;
inline constexpr uint8_t kFirstRealTime = 0xF8;
inline constexpr uint8_t kSystemReset = 0xFF;

// Status bytes have the top bit set; data bytes do not.
inline constexpr uint8_t kFirstStatus = 0x80;
inline constexpr uint8_t kKindMask = 0xF0;
inline constexpr uint8_t kChannelMask = 0x0F;

} // namespace contracts::midi
