#pragma once
// What the card reads from the card maker's settings file SBWIN.INI (section "AWE32"): the size of
// its sample memory, the SBK file behind each emulation's bank 0 and the selections at power-on.
#include "contracts/emulations.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace card {

inline constexpr uint32_t kDefaultDramKilobytes = 2048;
inline constexpr uint32_t kWordsPerKilobyte = 512;
inline constexpr int kEmulationCount = contracts::emulations::kCount;
inline constexpr unsigned kEffectTypeCount = 8; // reverb and chorus types 0 to 7

// "DRAM" in KB (default 2048, at most 65535), as 16-bit words.
uint32_t DramTotalWords();
// The SoundFont behind bank 0 of an emulation: the file named under "GM", "GS", "MT" or "USER" when
// it exists; else the General MIDI one named under "GM"; else the system's General MIDI SoundFont.
struct EmulationSoundFont {
    std::optional<std::filesystem::path> file; // host path; nullopt leaves bank 0 empty
    std::string configured;                    // the path SBWIN.INI names, "" when none
    // What stands in for a missing `configured` ("the General MIDI bank C:\SB\GM.SBK"), "" when
    // `file` is the configured one.
    std::string standIn;
};
EmulationSoundFont EmulationSoundFontOf(int emulation);
std::optional<std::filesystem::path> EmulationFile(int emulation);
// $KESTRAVO_GM_SOUNDFONT when set (empty: there is none), else the General MIDI SoundFont that
// Debian's timgm6mb-soundfont installs; nullopt when that file does not exist.
std::optional<std::filesystem::path> SystemGmSoundFont();
// "Audio": where the synthesizer's sound goes (see card/synth/audio_output.h), "" when not set.
std::string AudioSettingText();
// "Synthesizer" (default 0) when it names an emulation.
int RecordedEmulation();
// "Type Variations": reverb and chorus type, "0 0" when absent or unreadable.
void RecordedEffectTypes(uint16_t& reverb, uint16_t& chorus);

// The host path of an existing file named by a DOS path.
std::optional<std::filesystem::path> HostFile(const std::string& dosPath);

} // namespace card
