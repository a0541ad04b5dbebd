#pragma once
// The 49 keys of frmKeyboard (four octaves and a top C): which are black, where each one lies in
// panKeyboard, and the colour that shows a velocity.
#include "app/core/common/geometry.h"

#include <cstdint>

namespace kestravo {

inline constexpr int kKeyCount = 49;
inline constexpr int kWhiteKeyCount = 29;

// Key k (0 to 48) is black when k mod 12 is 1, 3, 6, 8 or 10, as on a piano.
bool IsBlackKey(int key);
// The note of btKey(0) for root key 0 to 3: C1 (24) to C4 (60).
int LowestNote(int root);

// Places in panKeyboard, twips. White keys lie side by side without gaps; a black key covers the
// upper part of the boundary between its two white neighbours, a little towards the outside of its
// group of two or three, as on a piano.
inline constexpr int kWhiteKeyWidth = 210;
inline constexpr int kWhiteKeyHeight = 1260;
inline constexpr int kBlackKeyWidth = 135;
inline constexpr int kBlackKeyHeight = 780;
Rect KeyRect(int key);
// panKeyboard's inner size: every white key.
Size KeyPanelSize();

struct KeyColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const KeyColour&) const = default;
};
// velocity / 127 x 255, rounded to the nearest integer; at most 255.
int KeyIntensity(int velocity);
// A held white key is red and a held black key blue at the velocity's intensity; a released
// key (velocity 0) shows white or black.
KeyColour KeyColourFor(int key, int velocity);

} // namespace kestravo
