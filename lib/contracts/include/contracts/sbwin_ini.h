#pragma once
// SBWIN.INI, the card maker's settings file that the library, the card and the program all read:
// its name, its sections and its keys. A bare file name: it lives in the Windows directory.
#include <cstdio>
#include <string>

namespace contracts::sbwin {

inline constexpr const char* kFile = "SBWIN.INI";

// [AWE32]: the card.
inline constexpr const char* kAwe32Section = "AWE32";
inline constexpr const char* kDramKey = "DRAM";             // sample memory in KB
inline constexpr const char* kEmulationKey = "Synthesizer"; // the selected emulation's number
inline constexpr const char* kEffectsTypeKey = "Effects Type";
inline constexpr const char* kTypeVariationsKey = "Type Variations"; // "reverb chorus"
inline constexpr const char* kAudioKey = "Audio";                    // where the card's sound goes
inline constexpr const char* kJackConnectKey = "JackConnect";        // 0: leave the outputs unconnected
inline constexpr const char* kMidiInKey = "MidiIn";                  // where other programs play the card
// The SBK file behind bank 0 of each emulation is under the emulation's key (emulations.h).

// [UserBank]: the file each user bank was loaded from, under UserBankKey(bank).
inline constexpr const char* kUserBankSection = "UserBank";
// "User%02d" of the bank as a signed decimal: User05, User12, User120.
inline std::string UserBankKey(int bank) {
    char key[20];
    std::snprintf(key, sizeof key, "User%02d", bank);
    return key;
}

// [General]: the programs the card maker's tools name.
inline constexpr const char* kGeneralSection = "General";
inline constexpr const char* kSbkEditorKey = "SBKEdit";
inline constexpr const char* kWavEditorKey = "WAVEdit";
inline constexpr const char* kMixerKey = "Mixer";

// How messages name a setting: "SBWIN.INI [AWE32] DRAM".
inline std::string Where(const char* section, const char* key) {
    return std::string(kFile) + " [" + section + "] " + key;
}

} // namespace contracts::sbwin
