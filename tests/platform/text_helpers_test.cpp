/*
 * Checks the text helpers mostly against tables of inputs with expected results, chiefly at the
 * edges: empty text, text of blanks alone, indexes out of range and paths without a title. The
 * loops use EXPECT, so a failing row does not hide the rows after it. The profile test needs a
 * real INI file and writes one through its fixture.
 */
#include "platform/text_helpers.h"
#include "tests/platform/temp_environment.h"

#include <string>

namespace {

TEST(TextHelpers, TrimBlanksKeepsInnerBlanksAndOnlyTheBlanksAsked) {
    const struct {
        const char* text;
        const char* blanks;
        const char* expected;
    } cases[] = {
        {" \tC:\\SB K\\A.SBK \t", " \t", "C:\\SB K\\A.SBK"},
        {" \t \t", " \t", ""},
        {"", " \t", ""},
        {"x", " \t", "x"},
        {"\tPiano \t ", " ", "\tPiano \t"}, // spaces only: a tab at either end stays
        {"   ", " ", ""},
    };
    for (const auto& c : cases) {
        // The brackets in the message make blanks at either end of a failing text visible.
        EXPECT_EQ(platform::TrimBlanks(c.text, c.blanks), c.expected) << "[" << c.text << "]";
    }
}

TEST(TextHelpers, FieldSplitsAndTrims) {
    // Fields count from 0. An index past the last field, or below 0, gives an empty text just as
    // an empty field does.
    const struct {
        const char* text;
        int n;
        char separator;
        const char* expected;
    } cases[] = {
        {"001 - C:\\A.SBK/Piano [3]", 0, '/', "001 - C:\\A.SBK"},
        {"001 - C:\\A.SBK/Piano [3]", 1, '/', "Piano [3]"},
        {"a; b ;c", 1, ';', "b"},
        {"a;;c", 1, ';', ""},
        {"a;b", 2, ';', ""},
        {"a;b", -1, ';', ""},
        {"", 0, ';', ""},
        {"  alone\t", 0, ';', "alone"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Field(c.text, c.n, c.separator), c.expected) << c.text << " #" << c.n;
    }
}

TEST(TextHelpers, RemoveZeroCutAndTitle) {
    EXPECT_EQ(platform::RemoveChar("C:\\SB K\\A B.SBK", ' '), "C:\\SBK\\AB.SBK");
    EXPECT_EQ(platform::RemoveChar("", 'x'), "");
    // The length 13 (5 + 1 + 7) is needed: without it the string would end at the zero and there
    // would be nothing to cut.
    EXPECT_EQ(platform::ZeroCut(std::string("Piano\0garbage", 13)), "Piano");
    EXPECT_EQ(platform::ZeroCut("no zero"), "no zero");
    const struct {
        const char* path;
        const char* title;
    } titles[] = {{"C:\\SOUNDS\\PIANO.SBK", "PIANO.SBK"},
                  {"C:PIANO.SBK", "PIANO.SBK"},
                  {"PIANO.SBK", "PIANO.SBK"},
                  {"C:\\SOUNDS\\", ""}};
    for (const auto& c : titles) {
        EXPECT_EQ(platform::FileTitle(c.path), c.title) << c.path;
    }
    // The separator is added only where it is missing, and "C:" gets one too, since "C:PIANO.SBK"
    // would mean the drive's current folder.
    EXPECT_EQ(platform::JoinDosPath("C:\\", "PIANO.SBK"), "C:\\PIANO.SBK");
    EXPECT_EQ(platform::JoinDosPath("C:", "PIANO.SBK"), "C:\\PIANO.SBK");
    EXPECT_EQ(platform::JoinDosPath("C:\\SBK", "PIANO.SBK"), "C:\\SBK\\PIANO.SBK");
}

class ProfileText : public TempEnvironment {};

TEST_F(ProfileText, ReadsThroughA512CharacterBuffer) {
    const std::string file =
        WriteFile("TEXT.INI", "[S]\nShort= value \nLong=" + std::string(600, 'x') + "\n").string();
    EXPECT_EQ(platform::ReadProfileText("S", "Short", "", file.c_str()), "value");
    // Of the 600 characters 511 come back, because the terminating zero takes the last place of
    // the 512.
    EXPECT_EQ(platform::ReadProfileText("S", "Long", "", file.c_str()), std::string(511, 'x'));
    EXPECT_EQ(platform::ReadProfileText("S", "Missing", "dflt", file.c_str()), "dflt");
}

} // namespace
