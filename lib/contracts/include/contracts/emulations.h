#pragma once
// The card's four emulations, numbered as the manager's messages and SBWIN.INI "AWE32" "Synthesizer"
// number them: each one's key in SBWIN.INI [AWE32] (the SBK file of its bank 0) and its name.
#include <array>

namespace contracts::emulations {

inline constexpr int kCount = 4;
inline constexpr int kGeneralMidi = 0;
inline constexpr int kUser = 3;

inline constexpr std::array<const char*, kCount> kKeys = {"GM", "GS", "MT", "USER"};
inline constexpr std::array<const char*, kCount> kNames = {"General MIDI", "General Sound", "MT-32",
                                                           "User Synth"};

} // namespace contracts::emulations
