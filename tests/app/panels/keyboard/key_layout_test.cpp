// The 49 keys: which are black, where they lie, and the colours of held and released keys.
#include "app/panels/keyboard/key_layout.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

TEST(KeyLayout, KeysFollowThePianoPatternFromCToC) {
    const bool blackInOctave[12] = {false, true,  false, true,  false, false,
                                    true,  false, true,  false, true,  false};
    int white = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        EXPECT_EQ(IsBlackKey(key), blackInOctave[key % 12]) << key;
        white += IsBlackKey(key) ? 0 : 1;
    }
    EXPECT_EQ(white, kWhiteKeyCount);
    EXPECT_FALSE(IsBlackKey(48)) << "the top key is a C";
    for (int root : {0, 1, 2, 3})
        EXPECT_EQ(LowestNote(root), 24 + 12 * root);
}

TEST(KeyLayout, WhiteKeysTileThePanelAndBlackKeysCoverTheirBoundary) {
    int nextWhiteLeft = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        const Rect place = KeyRect(key);
        EXPECT_EQ(place.top, 0) << key;
        if (!IsBlackKey(key)) {
            EXPECT_EQ(place.left, nextWhiteLeft) << key;
            EXPECT_EQ(place.width, kWhiteKeyWidth);
            EXPECT_EQ(place.height, kWhiteKeyHeight);
            nextWhiteLeft += place.width;
            continue;
        }
        // Between two white keys, over their common edge, narrower and shorter than they are.
        const Rect before = KeyRect(key - 1);
        const Rect after = KeyRect(key + 1);
        const int boundary = after.left;
        EXPECT_EQ(before.left + before.width, boundary) << key;
        EXPECT_LT(place.left, boundary) << key;
        EXPECT_GT(place.left + place.width, boundary) << key;
        EXPECT_GT(place.left, before.left) << key;
        EXPECT_LT(place.left + place.width, after.left + after.width) << key;
        EXPECT_LT(place.width, before.width);
        EXPECT_LT(place.height, before.height);
    }
    EXPECT_EQ(nextWhiteLeft, KeyPanelSize().width);
    EXPECT_EQ(KeyPanelSize().height, kWhiteKeyHeight);
    // Every place is whole pixels on screen (15 twips each).
    for (int key = 0; key < kKeyCount; ++key) {
        const Rect place = KeyRect(key);
        EXPECT_EQ(place.left % 15 + place.width % 15 + place.height % 15, 0) << key;
    }
}

TEST(KeyLayout, HeldKeysShowRedOrBlueAtTheVelocitysIntensity) {
    const struct {
        int key;
        int velocity;
        KeyColour colour;
    } cases[] = {
        {0, 127, {255, 0, 0}},                           // a mouse press: full red
        {0, 0, {255, 255, 255}},                         // released white key
        {1, 64, {0, 0, 129}},                            // 64 / 127 x 255 = 128.5 rounds up
        {1, 0, {0, 0, 0}},                               // released black key
        {11, 1, {2, 0, 0}},                              // 2.008 rounds down
        {10, 127, {0, 0, 255}},  {48, 255, {255, 0, 0}}, // a velocity past 127 stays at full intensity
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyColourFor(c.key, c.velocity), c.colour) << c.key << " at " << c.velocity;
}

} // namespace
} // namespace kestravo
