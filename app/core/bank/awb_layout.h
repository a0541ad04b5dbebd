#pragma once
// The sections and keys of an AWB virtual bank file (an INI file).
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

} // namespace kestravo::awb
