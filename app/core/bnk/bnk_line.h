#pragma once
// One line of a virtual bank file of the Linux SoundFont loader (sfxload):
//   source:map[:font [name]]   the preset `source` of the font is loaded as the preset `map`
//   default font               every preset not mapped comes from this font
//   include file               the lines of another bank file, here
//   # comment                  also after a blank at the end of a line
// A preset is preset[/bank[/key]]; bank 0 and every key when left out; "*" for any.
#include <optional>
#include <string>
#include <string_view>

namespace kestravo::bnk {

inline constexpr int kAny = -1; // "*", or a key left out: every key

struct Preset {
    int preset = 0;
    int bank = 0;
    int key = kAny;

    bool operator==(const Preset&) const = default;
};

struct Line {
    enum class Kind { Empty, Mapping, Default, Include, Malformed };
    Kind kind = Kind::Empty;
    Preset source;
    Preset map;
    std::string font; // Mapping (may be empty: a link to a preset loaded otherwise), Default
    std::string name; // Mapping: the words after the font, which the loader ignores
    std::string file; // Include

    bool operator==(const Line&) const = default;
};

// "0/128/35" -> {0, 128, 35}; "*/1" -> {kAny, 1, kAny}; nullopt for anything else.
std::optional<Preset> ParsePreset(std::string_view text);

Line ParseLine(std::string_view text);

// "preset/bank" or "preset/bank/key", as the loader reads it back.
std::string PresetText(const Preset& preset);

} // namespace kestravo::bnk
