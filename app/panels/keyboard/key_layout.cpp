#include "app/panels/keyboard/key_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestravo {

namespace {

constexpr int kKeysPerOctave = 12;
constexpr int kWhiteKeysPerOctave = 7;
// For every key of an octave: the white keys before it.
constexpr std::array<int, kKeysPerOctave> kWhiteKeysBefore = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
// How far a black key sits from the middle of its boundary, twips: C# and D# apart, F# and A#
// outwards around G#.
constexpr std::array<int, kKeysPerOctave> kBlackKeyShift = {0, -30, 0, 30, 0, 0, -30, 0, 0, 0, 30, 0};

int WhiteKeysBefore(int key) {
    return key / kKeysPerOctave * kWhiteKeysPerOctave + kWhiteKeysBefore[key % kKeysPerOctave];
}

} // namespace

bool IsBlackKey(int key) {
    switch (key % kKeysPerOctave) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

int LowestNote(int root) {
    return 24 + 12 * root;
}

Rect KeyRect(int key) {
    const int boundary = WhiteKeysBefore(key) * kWhiteKeyWidth;
    if (!IsBlackKey(key)) {
        return {boundary, 0, kWhiteKeyWidth, kWhiteKeyHeight};
    }
    // Whole pixels on screen: 4 of the 9 pixels lie left of the boundary before the shift.
    const int left = boundary - 60 + kBlackKeyShift[key % kKeysPerOctave];
    return {left, 0, kBlackKeyWidth, kBlackKeyHeight};
}

Size KeyPanelSize() {
    return {kWhiteKeyCount * kWhiteKeyWidth, kWhiteKeyHeight};
}

int KeyIntensity(int velocity) {
    const long rounded = std::lround(std::max(velocity, 0) * 255.0 / 127.0);
    return static_cast<int>(std::min(rounded, 255L));
}

KeyColour KeyColourFor(int key, int velocity) {
    const bool black = IsBlackKey(key);
    if (velocity <= 0) {
        return black ? KeyColour{0, 0, 0} : KeyColour{255, 255, 255};
    }
    const auto intensity = static_cast<uint8_t>(KeyIntensity(velocity));
    return black ? KeyColour{0, 0, intensity} : KeyColour{intensity, 0, 0};
}

} // namespace kestravo
