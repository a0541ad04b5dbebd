#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "lib/exports/talmiron.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

struct ReadBack {
    const char* text;
    int patch;
    int bank;
    int number;
    const char* file;
    const char* displayName;
    const char* slotKey;
    const char* parameterSetKey;
};

TEST(BankEntry, FieldsReadOnceFromTheLine) {
    const ReadBack cases[] = {
        {"042:002 - C:\\SND\\PIANO.SBK/Grand Piano [042]", 42, 2, 42, "C:\\SND\\PIANO.SBK", "Grand Piano",
         "042:002", "042:002 C:\\SND\\PIANO.SBK"},
        {"000:127 + C:\\SND\\piano.wav/22 KHz - Mono [005]", 0, 127, 5, "C:\\SND\\piano.wav", "PIANO.WAV",
         "000:127", "000:127 C:\\SND\\piano.wav"},
        // The name is what lies between the first "/" and the last six characters, trimmed.
        {"001:000 - C:\\A.SBK/ a/b  [007]", 1, 0, 7, "C:\\A.SBK", "a/b", "001:000", "001:000 C:\\A.SBK"},
        // Damaged texts: no "/", short, empty, binary.
        {"005:001 - C:\\A.SBK Piano [003]", 5, 1, 3, "", "", "005:001", "005:001 "},
        {"12", 12, 0, 12, "", "", "12", "12"},
        {"", 0, 0, 0, "", "", "", ""},
        {"x/\x01\xff", 0, 0, 0, "", "", "x/\x01\xff", "x/\x01\xff"},
        // The last six characters are the number, whatever they hold.
        {"003:004 - /Name [1]", 3, 4, 0, "", "Na", "003:004", "003:004 "},
    };
    for (const ReadBack& c : cases) {
        const BankEntry entry{std::string(c.text)};
        EXPECT_EQ(entry.text(), c.text) << "the line is kept as it was";
        EXPECT_EQ(entry.patch(), c.patch) << c.text;
        EXPECT_EQ(entry.bank(), c.bank) << c.text;
        EXPECT_EQ(entry.number(), c.number) << c.text;
        EXPECT_EQ(entry.file(), c.file) << c.text;
        EXPECT_EQ(entry.displayName(), c.displayName) << c.text;
        EXPECT_EQ(entry.slotKey(), c.slotKey) << c.text;
        EXPECT_EQ(entry.parameterSetKey(), c.parameterSetKey) << c.text;
    }
}

TEST(BankEntry, NewEntriesMarkersAndTheOldLayout) {
    const BankEntry made = BankEntry::Make(7, 2, "C:\\SND\\PIANO.WAV", "22 KHz - Mono", 5);
    EXPECT_EQ(made.text(), "007:002 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]");
    EXPECT_TRUE(made.isWave());
    EXPECT_EQ(made.marker(), '-');
    const BankEntry marked = BankEntry("007:002 - C:\\A.SBK/P [000]").WithMarker('+');
    EXPECT_EQ(marked.text(), "007:002 + C:\\A.SBK/P [000]");
    EXPECT_TRUE(marked.loaded());
    EXPECT_EQ(BankEntry("007:002 + C:\\A.SBK/P [000]").marker(), '+');
    EXPECT_EQ(BankEntry("007:002").WithMarker('+').text(), "007:002") << "too short to have a marker";
    EXPECT_EQ(BankEntry("007:002").marker(), '\0');

    EXPECT_TRUE(BankEntry::IsOldLayout("012 - C:\\A.SBK/Piano [012]"));
    EXPECT_EQ(BankEntry::FromStored("012 - C:\\A.SBK/Piano [012]", 3).text(),
              "012:003 - C:\\A.SBK/Piano [012]");
    EXPECT_EQ(BankEntry::FromStored("012:001 - C:\\A.SBK/Piano [012]", 3).text(),
              "012:001 - C:\\A.SBK/Piano [012]");
    EXPECT_EQ(BankEntry::FromStored("012 -", 3).text(), "012:003 - ");

    EXPECT_EQ(ThreeDigits(5), "005");
    EXPECT_EQ(ThreeDigits(-4), "000");
    EXPECT_EQ(LeadingNumber("  42abc"), 42);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_TRUE(IsWavFile("c:\\x.wav"));
    EXPECT_FALSE(IsWavFile("c:\\x.wave"));
    EXPECT_TRUE(IsAwbFile("C:\\B.awb"));
}

// A preset of a bank other than 0 carries its bank before the number; everything else reads back
// at the columns it always had, and entries of bank 0 are the texts they always were.
TEST(BankEntry, TheSourceBankOfAPresetTravelsInTheNumberTail) {
    struct Case {
        const char* text;
        int sourceBank;
        int number;
        std::optional<int16_t> sourceNumber; // what names the preset to the card
        const char* displayName;
    };
    const Case cases[] = {
        {"000:002 - C:\\SF2\\GM.SF2/Standard [128:000]", 128, 0, AWE_SOURCE_NUMBER(128, 0), "Standard"},
        {"001:002 + C:\\SF2\\GM.SF2/Detuned EP 1 [008:004]", 8, 4, 0x0804, "Detuned EP 1"},
        {"002:002 - C:\\SF2\\GM.SF2/Piano 1 [000]", 0, 0, 0, "Piano 1"},
        // Bank 0 numbers pass unchanged, even those no byte holds, as they always did.
        {"003:002 - C:\\SBK\\A.SBK/Odd [300]", 0, 300, 300, "Odd"},
        // A bank the card cannot be told of is not named at all.
        {"004:002 - C:\\SF2\\X.SF2/High Bank [999:001]", 999, 1, std::nullopt, "High Bank"},
        // A name that ends like a bank tail is still a name of bank 0.
        {"005:002 - C:\\A.SBK/X [12:3] [007]", 0, 7, 7, "X [12:3]"},
        {"006:002 - C:\\A.SBK/ [128:000]", 128, 0, AWE_SOURCE_NUMBER(128, 0), ""},
        {"", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const BankEntry entry{std::string(c.text)};
        EXPECT_EQ(entry.sourceBank(), c.sourceBank) << c.text;
        EXPECT_EQ(entry.number(), c.number) << c.text;
        EXPECT_EQ(entry.sourceNumber(), c.sourceNumber) << c.text;
        EXPECT_EQ(entry.displayName(), c.displayName) << c.text;
    }
    EXPECT_EQ(AWE_SOURCE_NUMBER(128, 0), -32768) << "bank 128 sets the sign bit";
    EXPECT_EQ(BankEntry::Make(0, 2, "C:\\SF2\\GM.SF2", "Standard", 0, 128).text(),
              "000:002 - C:\\SF2\\GM.SF2/Standard [128:000]");
    EXPECT_EQ(BankEntry::Make(0, 2, "C:\\SF2\\GM.SF2", "Piano 1", 0, 0).text(),
              "000:002 - C:\\SF2\\GM.SF2/Piano 1 [000]");
}

// An edit changes only its own columns, so a line of any shape an older file or another program
// gave keeps the rest of its text, and the fields of the result are those of its line.
TEST(BankEntry, EditsChangeTheirColumnsAndKeepTheRestOfTheLine) {
    struct Case {
        BankEntry edited;
        const char* text;
        int patch;
        int bank;
        const char* file;
    };
    const BankEntry odd("1x2:003 + C:\\A.SBK/Piano [001]"); // a damaged patch index
    const BankEntry wave("004:001 + C:\\W\\KICK.WAV/22 KHz - Mono [005]");
    const Case cases[] = {
        {odd.WithPatch(7), "007:003 + C:\\A.SBK/Piano [001]", 7, 3, "C:\\A.SBK"},
        {*odd.WithBank(200), "1x2:127 + C:\\A.SBK/Piano [001]", 1, 127, "C:\\A.SBK"},
        {wave.WithPatch(-5), "000:001 + C:\\W\\KICK.WAV/22 KHz - Mono [005]", 0, 1, "C:\\W\\KICK.WAV"},
        // A replaced source keeps slot and marker; the file may move to a longer path.
        {wave.WithSource("C:\\B.SF2", "Kit", 0, 128), "004:001 + C:\\B.SF2/Kit [128:000]", 4, 1, "C:\\B.SF2"},
        {wave.WithFile("D:\\MOVED\\KICK.WAV"), "004:001 + D:\\MOVED\\KICK.WAV/22 KHz - Mono [005]", 4, 1,
         "D:\\MOVED\\KICK.WAV"},
        {BankEntry("004:001 + nothing").WithFile("C:\\X.SBK"), "004:001 + nothing", 4, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.edited.text(), c.text);
        EXPECT_EQ(c.edited.patch(), c.patch) << c.text;
        EXPECT_EQ(c.edited.bank(), c.bank) << c.text;
        EXPECT_EQ(c.edited.file(), c.file) << c.text;
        EXPECT_EQ(c.edited.marker(), '+') << c.text;
    }
    EXPECT_FALSE(BankEntry("004:0").WithBank(1)) << "too short to have a bank index";
    EXPECT_EQ(wave.WithSource("C:\\A.SBK", "P", 3).parameterSetKey(), "004:001 C:\\A.SBK");
    EXPECT_FALSE(wave.WithSource("C:\\A.SBK", "P", 3).isWave());
}

} // namespace
} // namespace kestravo
