// The SysEx text of "Copy SysEx to Clipboard": the prefix, the bank file's bytes and the suffix with
// the separator of KESTRAVO.INI, and the refusal of a path that no MIDI device would pass.
#include "app/core/bank/sysex_text.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::ScriptedPrompts;
using testing::TempHome;

class RecordingClipboard : public TextClipboard {
public:
    std::vector<std::string> texts;
    void SetText(const std::string& text) override { texts.push_back(text); }
};

TEST(SysExText, ThePathsBytesBetweenPrefixAndSuffix) {
    const SysExTextParts defaults;
    const struct {
        const char* name;
        std::string file;
        SysExTextParts parts;
        std::string text;
    } cases[] = {
        {"defaults", "C:\\A.AWB", defaults, "F0 41 57 45 43 3A 5C 41 2E 41 57 42 F7"},
        {"a comma also after the prefix and before the suffix",
         "C:\\A.AWB",
         {"F0 41 57 45", "F7", ","},
         "F0 41 57 45,43,3A,5C,41,2E,41,57,42,F7"},
        {"no prefix and no suffix", "C:\\A.AWB", {"", "", " "}, "43 3A 5C 41 2E 41 57 42"},
        {"a new bank", "new", defaults, "F0 41 57 45 6E 65 77 F7"},
        {"an empty separator is one blank", "AB", {"F0", "F7", ""}, "F0 41 42 F7"},
        {"blanks around the settings are removed", "A", {"  F0 7D ", " F7  ", "  -  "}, "F0 7D-41-F7"},
        {"no leading zeros", std::string("A\tB\x7F", 4), {"", "", " "}, "41 9 42 7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SysExText(c.file, c.parts), c.text) << c.name;
}

TEST(SysExText, APathBeyondAsciiGivesNoText) {
    // "C:\MÜSIK\A.AWB" in UTF-8: the two bytes of the Ü are 0xC3 0x9C, no SysEx data bytes.
    EXPECT_EQ(SysExText("C:\\M\xC3\x9CSIK\\A.AWB", SysExTextParts{}), std::nullopt);
    EXPECT_EQ(SysExText("C:\\\x80.AWB", SysExTextParts{}), std::nullopt);
}

TEST(SysExText, CopyReadsTheSettingsEachTimeAndPutsTheTextOnTheClipboard) {
    TempHome home;
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    const std::string settings = (home.app() / "KESTRAVO.INI").string();
    CopySysExToClipboard("C:\\A.AWB", settings, clipboard, prompts);
    home.Write("KESTRAVO/KESTRAVO.INI", "[SysEx]\r\nPrev=\r\nPost= F7 \r\nSeperator=,\r\n");
    CopySysExToClipboard("C:\\A.AWB", settings, clipboard, prompts);
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"F0 41 57 45 43 3A 5C 41 2E 41 57 42 F7",
                                                         "43,3A,5C,41,2E,41,57,42,F7"}));
    EXPECT_TRUE(prompts.shown.empty());

    CopySysExToClipboard("C:\\M\xC3\x9CSIK\\A.AWB", settings, clipboard, prompts);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kSysExNeedsAscii});
    EXPECT_EQ(clipboard.texts.size(), 2u) << "the clipboard keeps what it had";
}

} // namespace
} // namespace kestravo
