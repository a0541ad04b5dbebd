/*
 * Turns MIDI key numbers into note names and into parameter texts.
 */
#include "app/ui/wave_parameters/root_keys.h"

#include <array>

namespace kestravo {

std::string RootKeyName(int key) {
    static constexpr std::array<const char*, 12> kNotes = {"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};
    // Key 61 gives 61 % 12 = 1, "C#", and 61 / 12 - 1 = 4.
    return std::string(kNotes[static_cast<size_t>(key % 12)]) + std::to_string(key / 12 - 1);
}

std::string RootKeyText(int key) {
    return " " + std::to_string(key);
}

} // namespace kestravo
