// The hexadecimal parser, the byte picker and the first file of a drop.
#include "lib/exports/talmiron.h"
#include "platform/drops.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UtilHexTest, ReadsEveryHexDigitAndSkipsTheRest) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Each digit shifts the value left by four bits and other characters are passed over. In
    // "0x1F" the 0 adds nothing and the x is skipped, leaving 0x1F. Nine digits overflow 32 bits
    // and the first one drops out, so "123456789" gives 0x23456789. The minus in "-aB" does not
    // negate.
    const Case cases[] = {
        {"1f", 31},
        {"0x1F", 31},
        {"", 0},
        {"7FFF", 32767},
        {"ffffffff", 0xFFFFFFFF},
        {"123456789", 0x23456789},
        {"12 34", 0x1234},
        {"G1", 1},
        {"-aB", 0xAB},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AWEUTILHEX(c.text), c.value) << c.text;
    }
    EXPECT_EQ(AWEUTILHEX(nullptr), 0u);
}

TEST(UtilGetCharTest, ReadsBytesWithoutSign) {
    // 0xE9 is -23 where char is signed; the expected 233 shows that the byte is widened without
    // its sign.
    const char text[] = {'a', 'b', 'c', static_cast<char>(0xE9), '\0'};
    EXPECT_EQ(AWEUTILGETCHAR(text, 0), 'a');
    EXPECT_EQ(AWEUTILGETCHAR(text, 3), 233);
    EXPECT_EQ(AWEUTILGETCHAR(text, 4), 0);
    EXPECT_EQ(AWEUTILGETCHAR(nullptr, 3), 0);
}

TEST(DroppedFileTest, TakesTheFirstFileAndEndsTheDrop) {
    const auto drop = platform::CreateDrop({"C:\\SOUNDS\\PIANO.SBK", "C:\\SOUNDS\\DRUMS.SBK", "C:\\B.AWB"});
    // The old text makes it visible if the call leaves the buffer unwritten.
    char file[256] = "stale";
    AWEGETDROPPEDFILE(drop, file, sizeof file);
    EXPECT_STREQ(file, "C:\\SOUNDS\\PIANO.SBK");
    // Index 0xFFFF asks for the number of files; a drop that was still alive would answer 3.
    EXPECT_EQ(platform::DragQueryFile(drop, 0xFFFF, nullptr, 0), 0); // the drop is gone
}

TEST(DroppedFileTest, ADropWithoutFilesGivesTheEmptyTextAndIsEnded) {
    const auto drop = platform::CreateDrop({});
    char file[256] = "stale";
    AWEGETDROPPEDFILE(drop, file, sizeof file);
    EXPECT_STREQ(file, "");
    const auto unknown = platform::CreateDrop({"C:\\X.SBK"});
    platform::DragFinish(unknown);
    AWEGETDROPPEDFILE(unknown, file, sizeof file); // an ended drop behaves like an empty one
    EXPECT_STREQ(file, "");
}

TEST(DroppedFileTest, KeepsWithinTheCapacityAndTheLimitOf256Bytes) {
    const std::string longPath = "C:\\" + std::string(300, 'A');
    char big[512];
    AWEGETDROPPEDFILE(platform::CreateDrop({longPath}), big, sizeof big);
    // The path has 303 characters and the buffer 512 bytes, but the limit of 256 includes the
    // terminator, which leaves 255 characters.
    EXPECT_EQ(std::string(big), longPath.substr(0, 255));

    char small[8];
    std::memset(small, '#', sizeof small);
    // The capacity passed is 6, less than the real 8, so five characters and the terminator fill
    // bytes 0 to 5, and byte 6 must keep its '#'.
    AWEGETDROPPEDFILE(platform::CreateDrop({"C:\\SOUNDS\\PIANO.SBK"}), small, 6);
    EXPECT_STREQ(small, "C:\\SO");
    EXPECT_EQ(small[6], '#');
}

} // namespace
