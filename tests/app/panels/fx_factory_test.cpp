// The FX Factory without a window: sets read from FX.DAT, listed, edited, copied, deleted, sent to
// the card and written back, against the recording TALMIRON.
#include "app/panels/fx/fx_factory.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::Lines;
using testing::TempHome;

// 28 reverb values 1, 2, ... 28 ("1, 2, ... 1C" in hexadecimal).
std::string ReverbValues() {
    std::string values;
    for (int i = 1; i <= kReverbParameters; ++i) {
        char hex[8];
        // Each value brings its own leading comma, so the result can follow a set's name directly.
        // The longest piece, ", 1C", takes five bytes with its terminator.
        std::snprintf(hex, sizeof hex, ", %X", i);
        values += hex;
    }
    return values;
}

// R and C keys describe reverb and chorus parameters by number. R1 has a text but no name, so it
// is listed as "Unknown" and left out when known parameters alone are shown.
const std::string kDescriptions = "[FX]\r\nR0=Gain, How loud\r\nR1=, nameless\r\nR2=Decay, How long\r\n"
                                  "C3=Delay, The delay\r\nC4=Feedback, Back again\r\n";

class FxFactoryTest : public ::testing::Test {
protected:
    FxFactoryTest() {
        home.Write("KESTRAVO/KESTRAVO.DAT", kDescriptions);
        files.dataFile = (home.app() / "KESTRAVO.DAT").string();
        files.fxSetFile = (home.app() / "FX.DAT").string();
        // The factory member is already constructed when this body runs, so the tests rely on it
        // seeing the functions assigned to api here.
        api = talmiron.Install();
    }

    // FX.DAT with these keys, read as at the first activation.
    void Load(const std::string& fxDat) {
        // Options and last applied names that should affect the listing must be set before this
        // call, because reading the sets also lists them. Clearing the calls afterwards leaves the
        // record to what the test itself does.
        home.Write("KESTRAVO/FX.DAT", "[FX]\r\n" + fxDat);
        factory.LoadEffectData(files, status);
        talmiron.calls.clear();
    }
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (const FxListLine& line : model.lines) {
            names.push_back(line.text);
        }
        return names;
    }
    std::vector<std::string> Saved() {
        EXPECT_TRUE(factory.SaveEffectSets(files.fxSetFile, status));
        return Lines(home.Read("KESTRAVO/FX.DAT"));
    }
    // SelectParameter takes a position in the list, which differs from the parameter's number when
    // unknown parameters are hidden, so the position is looked up first. FAIL leaves this helper
    // only; the calling test runs on.
    void SelectParameterNumber(int number) {
        for (size_t i = 0; i < model.parameters.size(); ++i) {
            if (model.parameters[i].number == number) {
                factory.SelectParameter(static_cast<int>(i));
                return;
            }
        }
        FAIL() << "parameter " << number << " not listed";
    }

    TempHome home;
    AppFiles files;
    FakeTalmiron talmiron;
    TalmironApi api;
    StatusLine status;
    OptionBoxes options;
    FxModel model;
    FxFactory factory{model, api, options};
};

const std::string kTwoOfEach = "P1=0, Hall" + ReverbValues() +
                               "\r\nP2=1, Wide, E600, 3F6, BC2C, 6E000, 6D\r\n" + "P3=0, Room" +
                               ReverbValues() + "\r\nP4=1, Slow, 1, 2, 3, 4, 5\r\n";

TEST_F(FxFactoryTest, SetsReadBackInTheirExactWrittenForm) {
    Load(kTwoOfEach);
    ASSERT_EQ(model.sets.size(), 4u);
    EXPECT_EQ(model.sets[1].values[3], 0x6E000u);
    EXPECT_EQ(status.depth(), 0);

    EXPECT_EQ(Saved(), (std::vector<std::string>{
                           "[FX]", "P1=0, Hall" + ReverbValues(), "P2=1, Wide, E600, 3F6, BC2C, 6E000, 6D",
                           "P3=0, Room" + ReverbValues(), "P4=1, Slow, 1, 2, 3, 4, 5"}));
    // A second read must replace the table: if it appended, there would be eight sets instead of
    // the same four.
    const FxSetTable before = model.sets;
    factory.LoadEffectData(files, status);
    EXPECT_EQ(model.sets, before);
}

TEST_F(FxFactoryTest, ListingSelectsTheLastAppliedSetAndShowsItsFirstParameter) {
    // Set before Load, since the listing done while reading picks its selection by this name.
    model.lastReverbSet = "Room";
    Load(kTwoOfEach);
    EXPECT_EQ(model.kind, FxSet::Reverb);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hall", "Room"}));
    EXPECT_EQ(model.selectedLine, 1);
    EXPECT_EQ(model.lines[1].set, 2) << "a line carries its set's table index";
    EXPECT_EQ(model.name, "Room");
    ASSERT_EQ(model.parameters.size(), 28u);
    EXPECT_EQ(model.parameters[1].text, "01 - Unknown");
    EXPECT_EQ(model.parameters[27].text, "27 - Unknown");
    EXPECT_EQ(model.selectedParameter, 0);
    EXPECT_EQ(model.value, "0001");
    EXPECT_EQ(model.info, "How loud");

    factory.ChooseKind(FxSet::Chorus);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Wide", "Slow"}));
    EXPECT_EQ(model.selectedLine, 0) << "no chorus set was applied: the first line";
}

TEST_F(FxFactoryTest, ValueBoxTakesTheParameterWidth) {
    // Hall holds a single value here; its other 27 parameters read as 0.
    Load("P1=0, Hall, B4\r\nP2=1, Wide, E600, 3F6, BC2C, 6E000, 6D\r\n");
    EXPECT_EQ(model.value, "00B4") << "16-bit values show four digits";
    EXPECT_EQ(model.valueDigits, 4);
    EXPECT_EQ(model.bits, "16 Bit");

    factory.ChooseKind(FxSet::Chorus);
    // Chorus parameter 3 is the 32-bit one: 6E000 does not fit four digits, so the box widens to
    // eight. Going to parameter 2 afterwards shows that the width shrinks back.
    SelectParameterNumber(3);
    EXPECT_EQ(model.value, "0006E000");
    EXPECT_EQ(model.valueDigits, 8);
    EXPECT_EQ(model.bits, "32 Bit");
    EXPECT_EQ(model.info, "The delay");
    factory.EditValue("12345678");
    EXPECT_EQ(model.sets[1].values[3], 0x12345678u);
    SelectParameterNumber(2);
    EXPECT_EQ(model.valueDigits, 4);
    EXPECT_EQ(model.bits, "16 Bit");
}

TEST_F(FxFactoryTest, KnownParametersOnlyKeepTheirNumbers) {
    options.set(Option::KnownFX, true);
    Load(kTwoOfEach);
    ASSERT_EQ(model.parameters.size(), 2u);
    EXPECT_EQ(model.parameters[0].text, "00 - Gain");
    EXPECT_EQ(model.parameters[1].text, "02 - Decay");
    factory.SelectParameter(1);
    // Position 1 is parameter 2 because parameter 1 has no name, and ReverbValues gives parameter
    // n the value n + 1, hence 3.
    EXPECT_EQ(model.value, "0003") << "the value of parameter 2, not of the second position";

    options.set(Option::KnownFX, false);
    // The option is changed directly in the model, so the factory has to be told before it lists
    // the parameters again.
    factory.KnownFxChanged();
    EXPECT_EQ(model.parameters.size(), 28u);
}

TEST_F(FxFactoryTest, EditingAValueToTheSameNumberChangesNothing) {
    options.set(Option::AutomaticFX, true);
    Load("P1=0, Hall, B4\r\nP2=1, Wide, 1\r\n");
    // "0B4" reads as the stored number B4. The comparison is by number and not by text, so even
    // with automatic change on nothing is marked or sent.
    factory.EditValue("0B4");
    EXPECT_FALSE(factory.setsChanged());
    // The message after the macro is evaluated only on failure, so front() is not called on an
    // empty list when the check passes.
    EXPECT_TRUE(talmiron.calls.empty()) << talmiron.calls.front();

    factory.EditValue("B5");
    EXPECT_TRUE(factory.setsChanged());
    EXPECT_EQ(model.sets[0].values[0], 0xB5u);
    EXPECT_EQ(model.value, "B5") << "the box keeps what the user typed";
    // One edited parameter resends the whole set, all 28 values, and applying it also records its
    // name as the last reverb set.
    EXPECT_EQ(talmiron.CallsStartingWith("AWESETREVERBDATA"), 28) << "automatic FX change applies the set";
    EXPECT_EQ(model.lastReverbSet, "Hall");
}

TEST_F(FxFactoryTest, EditedValuesWithoutAutomaticChangeStayInTheEditor) {
    Load("P1=0, Hall, B4\r\nP2=1, Wide, 1\r\n");
    factory.EditValue("zz12");
    EXPECT_EQ(model.sets[0].values[0], 0x12u) << "characters that are no hexadecimal digits are skipped";
    factory.EditValue("");
    EXPECT_EQ(model.sets[0].values[0], 0u) << "an empty box is 0";
    EXPECT_TRUE(factory.setsChanged());
    EXPECT_TRUE(talmiron.calls.empty()) << talmiron.calls.front();
    EXPECT_EQ(model.lastReverbSet, "");
}

TEST_F(FxFactoryTest, ApplyingSendsExactly28Or5ValuesBeforeTheWrite) {
    Load(kTwoOfEach);
    factory.LoadSettingToCard();
    std::vector<std::string> reverb;
    // Slot n carries n + 1, so a value sent to the wrong slot would show. The special FX call must
    // come after all the data.
    for (int slot = 0; slot < 28; ++slot) {
        reverb.push_back("AWESETREVERBDATA(" + std::to_string(slot) + "," + std::to_string(slot + 1) + ")");
    }
    reverb.push_back("AWESETSPECIALREVERBFX");
    EXPECT_EQ(talmiron.calls, reverb);
    EXPECT_EQ(model.lastReverbSet, "Hall");

    talmiron.calls.clear();
    factory.ChooseKind(FxSet::Chorus);
    factory.LoadSettingToCard();
    // The fake records decimal numbers: E600 is 58880, 3F6 is 1014, BC2C is 48172, 6E000 is 450560
    // and 6D is 109.
    EXPECT_EQ(talmiron.calls,
              (std::vector<std::string>{"AWESETCHORUSDATA(0,58880)", "AWESETCHORUSDATA(1,1014)",
                                        "AWESETCHORUSDATA(2,48172)", "AWESETCHORUSDATA(3,450560)",
                                        "AWESETCHORUSDATA(4,109)", "AWESETSPECIALCHORUSFX"}));
    EXPECT_EQ(model.lastChorusSet, "Wide");
    EXPECT_FALSE(factory.setsChanged());
}

TEST_F(FxFactoryTest, RenamingSetsFxChangedCreatingAndDeletingDoNot) {
    Load(kTwoOfEach);
    // All four table entries are in use, so the copy goes to index 4 and to the end of the list.
    // Deleting it moves the selection to the line before, Room.
    factory.CreateSet();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hall", "Room", "Copy of Hall"}));
    EXPECT_EQ(model.selectedLine, 2);
    EXPECT_EQ(model.name, "Copy of Hall");
    factory.DeleteSet();
    EXPECT_FALSE(factory.setsChanged());
    EXPECT_EQ(model.name, "Room");

    factory.Rename("Room");
    EXPECT_FALSE(factory.setsChanged()) << "the text of the selected line";
    factory.Rename("Cathedral");
    EXPECT_TRUE(factory.setsChanged());
    EXPECT_EQ(model.lines[model.selectedLine].text, "Cathedral");
    EXPECT_EQ(model.sets[2].name, "Cathedral");
}

TEST_F(FxFactoryTest, CreateReusesTheDeletedSlotAndSavingSkipsDeletedSets) {
    Load(kTwoOfEach);
    factory.SelectLine(0);
    factory.DeleteSet(); // Hall, table index 0
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Room"});
    EXPECT_EQ(model.selectedLine, 0) << "the first line deleted: the line after it";
    EXPECT_EQ(model.sets[0].kind, FxSet::Deleted);

    // The copy is made from the selected set, Room, and fills entry 0. It is still listed last: a
    // new line goes to the end of the list even when its table index is lower than the others.
    factory.CreateSet();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Room", "Copy of Room"}));
    EXPECT_EQ(model.lines[1].set, 0) << "the copy takes the deleted slot";
    EXPECT_EQ(model.sets[0].name, "Copy of Room");
    EXPECT_EQ(model.sets[0].values, model.sets[2].values);
    EXPECT_EQ(model.sets.size(), 4u);

    // The copy just made is now the selected set, so this copies the copy and its name gains a
    // second "Copy of ".
    factory.CreateSet();
    EXPECT_EQ(model.lines.back().set, 4) << "no deleted slot left: a new one at the end";
    EXPECT_EQ(model.lines.back().text, "Copy of Copy of Room");

    factory.SelectLine(1);
    factory.DeleteSet();
    EXPECT_EQ(model.selectedLine, 0) << "the line before the deleted one";
    // Entry 0 is deleted again, leaving entries 1 to 4: Wide, Room, Slow and the second copy.
    // Saving numbers them without a gap, so table entry 1 becomes P1 and entry 4 becomes P4.
    const auto saved = Saved();
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[1].substr(0, 10), "P1=1, Wide");
    EXPECT_EQ(saved[4].substr(0, 26), "P4=0, Copy of Copy of Room");
}

TEST_F(FxFactoryTest, DeleteLeavesTheLastSetOfAKind) {
    Load("P1=0, Hall, B4\r\nP2=1, Wide, 1\r\n");
    // Hall is the only reverb set. The chorus set beside it does not count, as the last set is
    // kept for each kind separately.
    factory.DeleteSet();
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Hall"});
    EXPECT_EQ(model.sets[0].kind, FxSet::Reverb);
}

TEST_F(FxFactoryTest, ApplyByNameIgnoresDeletedSetsAndFollowsTheShownKind) {
    // The second Hall becomes table entry 4. Its first value, 99 hexadecimal or 153, differs from
    // the first Hall's 1, so the recorded call tells which of the two was sent.
    Load(kTwoOfEach + "P5=0, Hall, 99\r\n");
    factory.SelectLine(0);
    factory.DeleteSet(); // the first Hall
    talmiron.calls.clear();

    model.lastReverbSet = "Hall";
    factory.ApplyFxSetByName("Hall");
    EXPECT_TRUE(talmiron.Called("AWESETREVERBDATA(0,153)")) << "the Hall that is not deleted";
    EXPECT_EQ(talmiron.CallsStartingWith("AWESETREVERBDATA"), 28);
    EXPECT_EQ(model.name, "Hall") << "listed again: the selection follows the applied set";
    EXPECT_EQ(model.lines[model.selectedLine].set, 4);

    talmiron.calls.clear();
    factory.DeleteSet(); // the second Hall
    // No Hall is left now, and neither an empty nor an unknown name finds a set, so none of the
    // three calls may reach the card.
    factory.ApplyFxSetByName("Hall");
    factory.ApplyFxSetByName("");
    factory.ApplyFxSetByName("Nowhere");
    EXPECT_TRUE(talmiron.calls.empty()) << talmiron.calls.front();

    factory.ApplyFxSetByName("Slow");
    EXPECT_EQ(talmiron.CallsStartingWith("AWESETCHORUSDATA"), 5) << "a chorus set by its kind";
    EXPECT_EQ(model.kind, FxSet::Reverb) << "the shown kind stays";
}

TEST_F(FxFactoryTest, ACommaTypedIntoANameNeverSplitsItsLine) {
    Load(kTwoOfEach);
    // Commas separate the fields of a line in FX.DAT. One kept in the name would end it early and
    // push each value one field along.
    factory.Rename("Big, Hall,");
    EXPECT_EQ(model.name, "Big Hall");
    EXPECT_EQ(model.lines[0].text, "Big Hall");
    EXPECT_EQ(Saved()[1], "P1=0, Big Hall" + ReverbValues());

    factory.LoadEffectData(files, status);
    EXPECT_EQ(model.sets[0].name, "Big Hall");
    EXPECT_EQ(model.sets[0].values[27], 28u);
}

TEST_F(FxFactoryTest, ANameTooLongForALineIsCutSoThatEveryValueReadsBack) {
    Load(kTwoOfEach);
    factory.Rename(std::string(600, 'x'));
    EXPECT_EQ(model.name.size(), kFxSetNameCapacity);
    // Each copy is made from the one before, whose name is already at the capacity, so the prefix
    // has to push characters off the end. The four copies bring the table to eight sets.
    for (int i = 0; i < 4; ++i) {
        factory.CreateSet(); // "Copy of " each time, never longer
    }
    EXPECT_EQ(model.name.size(), kFxSetNameCapacity);
    for (FxSet& set : model.sets) {
        if (set.kind == FxSet::Reverb) {
            set.values.fill(0xFFFF); // the widest values
        }
    }
    Saved();
    factory.LoadEffectData(files, status);
    ASSERT_EQ(model.sets.size(), 8u);
    for (const FxSet& set : model.sets) {
        if (set.kind == FxSet::Reverb) {
            // Parameter 27 is the last field of the line, so it is the first to suffer if the line
            // is too long to be read back whole.
            EXPECT_EQ(set.values[27], 0xFFFFu) << set.name.substr(0, 20);
        }
    }

    // The accented letter takes two bytes, making the name one byte longer than the capacity. A
    // plain cut would leave half the letter, so the whole letter goes and the result is one byte
    // under the capacity.
    const std::string accented = std::string(kFxSetNameCapacity - 1, 'a') + "\xC3\xA9"; // ends with "é"
    EXPECT_EQ(FxSetName(accented), std::string(kFxSetNameCapacity - 1, 'a'))
        << "never cut inside a character";
}

TEST_F(FxFactoryTest, DamagedLinesGiveWhatTheyHoldAndSaveWhole) {
    // Too large a number loses its high digits: 12345 becomes 2345 in a 16-bit parameter, and
    // 123456789 becomes 23456789 in the 32-bit one.
    Load("P1=0, Short, 1, 2\r\n"                  // missing values
         "P2=1, Long, 1, 2, 3, 4, 5, 6, 7, 8\r\n" // extra fields
         "P3=0, Wide, 12345, FFFFFFFFF\r\n"       // beyond 16 and 32 bits
         "P4=1, Wide chorus, 1FFFF, 2, 3, 123456789, 1\r\n"
         "P5=0\r\n"); // kind only
    ASSERT_EQ(model.sets.size(), 5u);
    EXPECT_EQ(model.sets[0].values[1], 2u);
    EXPECT_EQ(model.sets[0].values[2], 0u) << "a missing field is 0";
    EXPECT_EQ(model.sets[1].values[5], 0u) << "a chorus set reads five values";
    EXPECT_EQ(model.sets[2].values[0], 0x2345u) << "a 16-bit parameter keeps its low 16 bits";
    EXPECT_EQ(model.sets[2].values[1], 0xFFFFu);
    EXPECT_EQ(model.sets[3].values[0], 0xFFFFu);
    EXPECT_EQ(model.sets[3].values[3], 0x23456789u) << "a 32-bit parameter keeps its low 32 bits";
    EXPECT_EQ(model.sets[4].name, "");

    factory.SelectLine(1);
    EXPECT_EQ(model.value, "2345") << "shown as the card takes it, within the box's four digits";
    const auto saved = Saved();
    EXPECT_EQ(saved[2], "P2=1, Long, 1, 2, 3, 4, 5");
    EXPECT_EQ(saved[4], "P4=1, Wide chorus, FFFF, 2, 3, 23456789, 1");
    // A line with the kind alone is still a set; it is written back with an empty name and zeros
    // for its values.
    EXPECT_EQ(saved[5].substr(0, 17), "P5=0, , 0, 0, 0, ");
    EXPECT_FALSE(factory.setsChanged()) << "reading alone changes no set";
}

} // namespace
} // namespace kestravo
