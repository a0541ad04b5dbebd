#pragma once
// The root keys a WAV instrument can have: MIDI keys 12 to 119, named by note and octave ("C0",
// "C#4", "B8"); cbRootKey lists them in key order, so list position = key - 12.
#include <string>

namespace kestravo {

inline constexpr int kFirstRootKey = 12;
inline constexpr int kLastRootKey = 119;
inline constexpr int kRootKeyCount = kLastRootKey - kFirstRootKey + 1;

std::string RootKeyName(int key);
// How the dialog stores a chosen root key: a blank, then the digits (" 60").
std::string RootKeyText(int key);

} // namespace kestravo
