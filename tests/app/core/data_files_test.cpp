/*
 * Checks the readers of KESTRAVO.DAT and FX.DAT and the saving of effect sets. The fixture tests
 * write a small file into a temporary home, then hand its host path to the reader and compare the
 * table that comes back. The effect set readers take their hex parser as an argument, and Hex
 * fills that place here. The save tests read the file back, as raw text or through ReadFxSets, so
 * that writer and reader are held to one format.
 */
#include "app/core/startup/data_file.h"
#include "app/panels/fx/fx_data.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::Lines;
using testing::TempHome;

// Skips a character that is no hex digit instead of stopping there, so " zz9550" gives 0x9550. A
// text without digits gives 0, and beyond eight digits only the low 32 bits remain.
uint32_t Hex(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // the ctype functions do not accept.
        if (std::isxdigit(static_cast<unsigned char>(*c))) {
            value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(*c))
                                                           ? *c - '0'
                                                           : (std::toupper(*c) - 'A' + 10));
        }
    }
    return value;
}

// The values count up from 1, so a count of 3 with kind "0" and name "Hall" gives "0, Hall, 1, 2,
// 3".
std::string ReverbLine(const std::string& kind, const std::string& name, int count) {
    std::string line = kind + ", " + name;
    for (int i = 0; i < count; ++i) {
        line += ", " + std::to_string(i + 1);
    }
    return line;
}

class DataFilesTest : public ::testing::Test {
protected:
    TempHome home;
    // Takes the bare file name, while home.Write wants it with the KESTRAVO folder in front; both
    // reach the same file.
    std::string path(const char* name) const { return (home.app() / name).string(); }
};

TEST(NumericValue, LeadingDecimalNumberElseZero) {
    // Leading blanks and one sign are accepted, but the digits must follow the sign at once, so "-
    // 3" is 0. A number too large for 32 bits stops at INT32_MAX and does not wrap.
    const std::pair<const char*, int32_t> cases[] = {
        {"-1", -1}, {"  42abc", 42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"- 3", 0}, {"99999999999", INT32_MAX}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(NumericValue(text), value) << text;
    }
}

TEST_F(DataFilesTest, ParameterTableInKeyOrderWithoutTabsAndEmptyKeys) {
    // P17 stands before P8 to show that the table is ordered by key number and not by place in the
    // file.
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[Parameter]\r\n"
               "P17=Pan,\tInfo about pan,\tPan, 0, 0, -500, 500\r\n"
               "P8=Filter Cutoff , Cutoff in cents , FilterCutoff , 13500 , x , 1500\r\n"
               "P9=\r\n"
               "P200=Out of range, i, K, 1, 0\r\n"
               "P51=Fine Tune, , FineTune, , -1\r\n");
    const SoundFontParameterTable table = ReadSoundFontParameters(path("KESTRAVO.DAT"));
    // Five lines go in and three come out: P9 has no value and P200 lies outside the accepted
    // keys.
    ASSERT_EQ(table.size(), 3u);
    // The fourth field stays text while the last three become numbers: "x" reads as 0, and the
    // seventh number, which the line lacks, is 0 too.
    EXPECT_EQ(table[0], (SoundFontParameter{8, "Filter Cutoff", "Cutoff in cents", "FilterCutoff", "13500", 0,
                                            1500, 0}));
    EXPECT_EQ(table[1], (SoundFontParameter{17, "Pan", "Info about pan", "Pan", "0", 0, -500, 500}));
    // Blank fields keep their places: the empty second and fourth fields stay empty texts, and -1
    // still lands in the fifth.
    EXPECT_EQ(table[2], (SoundFontParameter{51, "Fine Tune", "", "FineTune", "", -1, 0, 0}));
}

TEST_F(DataFilesTest, ControllersNameAndStartValue) {
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[Controllers]\nC7=Volume, 100\nC10= Pan , 64\nC11=, 5\nC91=Reverb, 300\n");
    const MidiControllerTable table = ReadMidiControllers(path("KESTRAVO.DAT"));
    EXPECT_EQ(table[7], (MidiController{"Volume", 100}));
    EXPECT_EQ(table[10], (MidiController{"Pan", 64}));
    EXPECT_EQ(table[11].name, "") << "an empty name is not offered";
    // The start value is held to 127, the largest MIDI data byte, so 300 is cut down rather than
    // wrapped to 44.
    EXPECT_EQ(table[91].value, 127);
    EXPECT_EQ(table[0].name, "");
}

TEST_F(DataFilesTest, FxDescriptionsFillInTheMissingTexts) {
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[FX]\nR0=Room Size,\tHow big the room is\nR1=, nameless\nC4=Delay\n");
    const FxDescriptions fx = ReadFxDescriptions(path("KESTRAVO.DAT"));
    EXPECT_EQ(fx.reverb[0], (FxParameterInfo{"Room Size", "How big the room is"}));
    // Name and description are filled in separately: an empty name becomes "Unknown" while the
    // description beside it is kept.
    EXPECT_EQ(fx.reverb[1], (FxParameterInfo{"Unknown", "nameless"}));
    EXPECT_EQ(fx.reverb[27], (FxParameterInfo{"Unknown", "Not yet known !"}));
    EXPECT_EQ(fx.chorus[4], (FxParameterInfo{"Delay", "Not yet known !"}));
}

TEST_F(DataFilesTest, FxSetsStopAtTheFirstMissingKey) {
    // Keys are read in sequence from P1, so the gap at P3 hides P4 although its line is well
    // formed.
    home.Write("KESTRAVO/FX.DAT",
               "[FX]\nP1=0,\tBig Hall, B488, A450, zz9550\nP2=7, Wide, 1, 2, 3, 4, 5, 6\nP4=0, Lost\n");
    const FxSetTable sets = ReadFxSets(path("FX.DAT"), Hex);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "Big Hall");
    EXPECT_EQ(sets[0].kind, FxSet::Reverb);
    EXPECT_EQ(sets[0].values[0], 0xB488u);
    EXPECT_EQ(sets[0].values[2], 0x9550u) << "characters that are not hex digits are skipped";
    EXPECT_EQ(sets[0].values[3], 0u) << "a missing field gives 0";
    EXPECT_EQ(sets[1].kind, FxSet::Chorus) << "any kind but 0 is a chorus set";
    EXPECT_EQ(sets[1].values[4], 5u);
    EXPECT_EQ(sets[1].values[5], 0u) << "a chorus set reads five values";
}

TEST_F(DataFilesTest, FxSetFileFallsBackToTheFactorySetsUnlessItHoldsBothKinds) {
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[FX]\nP1=" + ReverbLine("0", "Factory Hall", 28) + "\nP2=1, Factory Chorus, 1, 2, 3, 4, 5\n");
    struct Case {
        const char* name;
        const char* fxDat; // nullptr: no file
        const char* firstSet;
    };
    const Case cases[] = {
        {"no FX.DAT", nullptr, "Factory Hall"},
        {"only reverb sets", "[FX]\nP1=0, Mine\n", "Factory Hall"},
        {"empty", "", "Factory Hall"},
        {"both kinds", "[FX]\nP1=1, My Chorus\nP2=0, My Hall\n", "My Chorus"},
    };
    for (const Case& c : cases) {
        // The rows share one home, so the file of the row before must go first. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(home.app() / "FX.DAT");
        if (c.fxDat != nullptr) {
            home.Write("KESTRAVO/FX.DAT", c.fxDat);
        }
        const FxSetTable sets = LoadFxSets(path("FX.DAT"), path("KESTRAVO.DAT"), Hex);
        ASSERT_FALSE(sets.empty()) << c.name;
        EXPECT_EQ(sets[0].name, c.firstSet) << c.name;
        // Had "Mine" stayed in the table ahead of the two factory sets, the count would be 3.
        EXPECT_EQ(sets.size(), 2u) << c.name << ": the second reading replaces the table";
    }
}

TEST_F(DataFilesTest, FxSetsAreSavedInTheirWrittenFormWithoutDeletedSets) {
    FxSet hall{"Big Hall", FxSet::Reverb, {}};
    hall.values[0] = 0xB488;
    hall.values[1] = 0xa450;
    // The deleted set stands between two kept ones, so the chorus set must move up from P3 to P2.
    // A gap in the keys would end the next reading early.
    FxSet gone{"Gone", FxSet::Deleted, {}};
    FxSet chorus{"Wide", FxSet::Chorus, {}};
    chorus.values[3] = 0x12345678;
    chorus.values[5] = 0xFF; // beyond the five chorus values: not written
    // The old file has one set more than will be saved; its P3 line must not survive, or it would
    // be read as a third set.
    home.Write("KESTRAVO/FX.DAT", "[FX]\nP1=0, Old\nP2=1, Old\nP3=1, Third\n");

    ASSERT_TRUE(SaveFxSets(path("FX.DAT"), {hall, gone, chorus}));
    const auto lines = Lines(home.Read("KESTRAVO/FX.DAT"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[FX]");
    // Values are written as upper-case hex without leading zeros, so 0xa450 becomes A450. A reverb
    // line carries 28 values: the two set above and 26 zeros.
    std::string hallLine = "P1=0, Big Hall, B488, A450";
    for (int i = 2; i < 28; ++i) {
        hallLine += ", 0";
    }
    EXPECT_EQ(lines[1], hallLine);
    EXPECT_EQ(lines[2], "P2=1, Wide, 0, 0, 0, 12345678, 0");
    EXPECT_FALSE(std::filesystem::exists(home.app() / "FX.DAT.NEW"));

    const FxSetTable back = ReadFxSets(path("FX.DAT"), Hex);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], hall);
    // The sixth value was never written and reads back as 0, so the expected set is adjusted
    // before the whole sets are compared.
    chorus.values[5] = 0;
    EXPECT_EQ(back[1], chorus);
}

// Found by fuzzing: a zero byte in a set's line. What is read is what a save writes back.
TEST_F(DataFilesTest, FxSetsWithAZeroByteReadBackAsSaved) {
    // The length is passed explicitly because a string built from the bare pointer would end at
    // the zero byte; the -1 leaves out the literal's own terminator.
    const char damaged[] = "[FX]\r\nP1=0, \0Big Hall, B488, A470\r\nP2=1, Wide, 1, 2\r\n";
    home.Write("KESTRAVO/FX.DAT", std::string(damaged, sizeof damaged - 1));
    const FxSetTable sets = ReadFxSets(path("FX.DAT"), Hex);
    ASSERT_TRUE(SaveFxSets(path("FX.DAT"), sets));
    // The second reading is compared with the first and not with a fixed name, since only their
    // agreement is required here.
    EXPECT_EQ(ReadFxSets(path("FX.DAT"), Hex), sets);
}

TEST_F(DataFilesTest, FxSaveThatCannotWriteKeepsTheOldFile) {
    // A read-only FX.DAT is never replaced, nor a folder; nothing is left beside them.
    home.Write("KESTRAVO/FX.DAT", "[FX]\nP1=0, Old\n");
    // On POSIX systems renaming another file over this one asks only for rights to the folder, so
    // the file's own mode has to be respected by the save itself.
    std::filesystem::permissions(home.app() / "FX.DAT", std::filesystem::perms::owner_read);
    EXPECT_FALSE(SaveFxSets(path("FX.DAT"), {FxSet{"New", FxSet::Reverb, {}}}));
    EXPECT_EQ(home.Read("KESTRAVO/FX.DAT"), "[FX]\nP1=0, Old\n");
    std::filesystem::create_directories(home.app() / "FOLDER.DAT");
    EXPECT_FALSE(SaveFxSets(path("FOLDER.DAT"), {FxSet{"New", FxSet::Reverb, {}}}));
    // Counting the folder's entries catches a leftover temporary file whatever its name is.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.app()))
        ++files;
    EXPECT_EQ(files, 2u) << "FX.DAT and the folder only";
}

} // namespace
} // namespace kestravo
