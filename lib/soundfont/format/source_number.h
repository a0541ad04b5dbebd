#pragma once
// The number that names one preset of a bank file where only 16 bits travel: the source of
// AWELOADUSERINSTRUMENT (the `index` of load request 206) and the `preset` of AWESF2PRESET.
//
//   bits 0 to 7   the preset's program
//   bits 8 to 15  the preset's bank; 0 for the plain program numbers callers have always passed
//
// Every number of bank 0 is the program number itself, so every caller and every stored number
// keeps its meaning: it names the preset of that program with the lowest bank (the file's bank 0
// preset where it has one). A non-zero bank names exactly that bank's preset. Bank 128 (drum
// kits) and above make the 16-bit value negative and the 32-bit `index` is widened with the sign,
// so readers take the low 16 bits and never the sign. Banks above 255 do not travel. Callers make
// the number with AWE_SOURCE_NUMBER of talmiron.h; this is the reading side.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace soundfont {

struct SourcePreset {
    uint16_t bank = 0;
    uint16_t program = 0;
};

inline SourcePreset SplitSourceNumber(int32_t number) {
    const auto bits = static_cast<uint16_t>(number);
    return {static_cast<uint16_t>(bits >> 8), static_cast<uint16_t>(bits & 0xFF)};
}

// The preset a source number names among `count` presets, each read by `bankOf(i)` and
// `programOf(i)`; nullopt when there is none.
template <class BankOf, class ProgramOf>
std::optional<size_t> FindSourcePreset(size_t count, int32_t number, BankOf bankOf, ProgramOf programOf) {
    const SourcePreset wanted = SplitSourceNumber(number);
    std::optional<size_t> best;
    for (size_t i = 0; i < count; ++i) {
        if (programOf(i) != wanted.program) {
            continue;
        }
        if (wanted.bank != 0) {
            if (bankOf(i) == wanted.bank) {
                return i;
            }
        } else if (!best || bankOf(i) < bankOf(*best)) {
            best = i; // the lowest bank, the first of equals
        }
    }
    return best;
}

} // namespace soundfont
