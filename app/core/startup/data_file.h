#pragma once
// KESTRAVO.DAT, the fixed data file: the SoundFont parameter table and the MIDI controller table.
// (Its "FX" section is read by fx_data.h.)
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

// The decimal number at the start of a field (leading blanks skipped, optional sign); 0 when the
// field does not start with a number.
int32_t NumericValue(std::string_view field);

// One record of the "Parameter" section: a parameter a WAV entry can carry.
struct SoundFontParameter {
    int number = 0;           // SoundFont generator number, from the key "P" + n
    std::string name;         // field 0
    std::string info;         // field 1
    std::string awbKey;       // field 2: the key in an AWB file
    std::string defaultValue; // field 3
    int32_t hidden = 0;       // field 4: -1 hides the parameter in the dialog
    int32_t field5 = 0;       // read, not used
    int32_t field6 = 0;

    bool operator==(const SoundFontParameter&) const = default;
};
using SoundFontParameterTable = std::vector<SoundFontParameter>;

// Keys "P0" to "P127" in number order; empty values are skipped; tabs removed before splitting.
SoundFontParameterTable ReadSoundFontParameters(const std::string& dataFile);

// One MIDI controller offered by the virtual keyboard; an empty name is not offered.
struct MidiController {
    std::string name;
    int16_t value = 0; // 0 to 127

    bool operator==(const MidiController&) const = default;
};
using MidiControllerTable = std::array<MidiController, 128>;

// Keys "C0" to "C127" of "Controllers": name, start value.
MidiControllerTable ReadMidiControllers(const std::string& dataFile);

} // namespace kestravo
