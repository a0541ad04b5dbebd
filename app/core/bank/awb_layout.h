#pragma once
// The sections and keys of an AWB virtual bank file (an INI file).
#include <string>

namespace kestravo::awb {

inline constexpr const char* kAwe = "AWE";
inline constexpr const char* kBank = "Bank";
inline constexpr const char* kReverb = "Reverb";
inline constexpr const char* kChorus = "Chorus";
inline constexpr const char* kChorusFx = "ChorusFX";
inline constexpr const char* kReverbFx = "ReverbFX";
inline constexpr const char* kUserBanks = "UserBanks";
inline constexpr const char* kUserKeyPrefix = "User"; // "User1", "User2", ...
inline constexpr const char* kInstrumentList = "Instrument-List";
inline constexpr const char* kInstrumentKeyPrefix = "Instrument"; // "Instrument1", ...
// Loading takes at most this many entries.
inline constexpr int kMostEntriesLoaded = 257;

// True for a file far larger than any virtual bank (257 WAV entries with every parameter): it is
// not read, so that a large file of another kind given the extension AWB cannot hold the program up.
bool TooLargeForABank(const std::string& dosPath);

} // namespace kestravo::awb
