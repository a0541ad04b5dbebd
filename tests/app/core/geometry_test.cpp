/*
 * Checks window placement, the choice of topmost change, the window title and the folder part of a
 * chosen name. The functions under test get plain values and no window is opened.
 */
#include "app/core/common/geometry.h"
#include "app/core/common/user_prompts.h"
#include "app/core/startup/app_state.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

struct ScreenCase {
    // Written as left, top, width and height, not as two corners.
    Rect window;
    Point expected;
};

TEST(KeepOnScreen, MovesBottomAndRightEdgesBackOntoTheScreen) {
    const Size screen{9600, 7200};
    // In the second row the right edge is 5000 + 6600 = 11600, past 9600, so left becomes 9600 -
    // 6600 = 3000. A window wider than the screen gets a negative left by the same sum: 9600 -
    // 12000 = -2400.
    const ScreenCase cases[] = {
        {{100, 200, 6600, 6300}, {100, 200}},                // inside: unchanged
        {{5000, 3000, 6600, 6300}, {3000, 900}},             // a smaller screen than last time
        {{0, 900, 6600, 6300}, {0, 900}},                    // bottom edge exactly on the screen's edge
        {{-500, -500, 6600, 6300}, {-500, -500}},            // only bottom and right are checked
        {{0, 0, 12000, 8000}, {-2400, -800}},                // larger than the screen
        {{2147483000, 2147483000, 6600, 6300}, {3000, 900}}, // a damaged saved position: edges past INT_MAX
    };
    for (const ScreenCase& c : cases) {
        EXPECT_EQ(KeepOnScreen(c.window, screen), c.expected) << c.window.left << "," << c.window.top;
    }
}

TEST(WindowArithmetic, CenterDockAndTopmost) {
    // With true the screen counts: (9600 - 3000) / 2 = 3300. With false the given window does:
    // 1000 + (6000 - 3000) / 2 = 2500.
    EXPECT_EQ(CenterPosition({3000, 2000}, {1000, 1000, 6000, 6000}, {9600, 7200}, true),
              (Point{3300, 2600}));
    EXPECT_EQ(CenterPosition({3000, 2000}, {1000, 1000, 6000, 6000}, {9600, 7200}, false),
              (Point{2500, 3000}));
    // The keyboard keeps the window's left and starts at its bottom edge, 500 + 6300 = 6800.
    EXPECT_EQ(DockedKeyboardPosition({1000, 500, 6600, 6300}), (Point{1000, 6800}));
    // A true first argument asks for topmost whatever the second is; a false one acts only if the
    // second is true.
    EXPECT_EQ(ApplyOnTopChange(true, false), TopmostChange::MakeTopmost);
    EXPECT_EQ(ApplyOnTopChange(true, true), TopmostChange::MakeTopmost);
    EXPECT_EQ(ApplyOnTopChange(false, true), TopmostChange::MakeNotTopmost);
    EXPECT_EQ(ApplyOnTopChange(false, false), TopmostChange::Leave);
}

TEST(Title, FileTitleOfTheBankThenTheVersion) {
    EXPECT_EQ(TitleFor("new"), "new - KESTRAVO V 2.49");
    EXPECT_EQ(TitleFor("C:\\BANKS\\ROCK.AWB"), "ROCK.AWB - KESTRAVO V 2.49");
    // A drive without a backslash is cut off as well.
    EXPECT_EQ(TitleFor("D:ROCK.AWB"), "ROCK.AWB - KESTRAVO V 2.49");
}

TEST(FolderPart, ChosenNameToFolder) {
    // Keeps the text through the last backslash and drops leading blanks; a bare name has no
    // folder.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\SOUNDS\\SBK-Dir", "C:\\SOUNDS\\"},
        {"C:\\SBK-Dir", "C:\\"},
        {"SBK-Dir", ""},
        {"  C:\\SOUNDS\\DEEP\\AWB-Dir", "C:\\SOUNDS\\DEEP\\"},
    };
    for (const auto& [chosen, folder] : cases) {
        EXPECT_EQ(FolderPart(chosen), folder) << chosen;
    }
}

} // namespace
} // namespace kestravo
