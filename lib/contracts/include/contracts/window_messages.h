#pragma once
// The messages posted to the program's registered window, by the library and by the MIDI input.
#include <cstdint>

namespace contracts::messages {

// WM_USER_LOADBANK: the SysEx driver asks for a bank; lParam the value of AWENOTIFYLOADBANK.
inline constexpr uint16_t kLoadBank = 6024;
// WM_USER_NOTIFY: the reverb or chorus type changed.
inline constexpr uint16_t kNotify = 6025;
// MM_MIM_DATA: a short MIDI message arrived on an open input; lParam the message.
inline constexpr uint16_t kMidiInData = 963;

} // namespace contracts::messages
