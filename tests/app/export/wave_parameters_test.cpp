// The rules of "Set Wave Parameters" without its window: root key names, the parameter list, the
// value box and the state of "Apply".
#include "app/ui/wave_parameters/root_keys.h"
#include "app/ui/wave_parameters/wave_parameter_editor.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

// The cases follow twelve keys to an octave: key / 12 - 1 is the octave and key % 12 the note, so
// 61 gives 5 - 1 = 4 and note 1, which is C#4. RootKeyText puts a blank before the number, and the
// editor tests below depend on that blank because stored texts are compared as they stand.
TEST(RootKeys, NamesRunFromC0ToB8) {
    struct Case {
        int key;
        const char* name;
    };
    for (const Case& c : {Case{12, "C0"}, Case{60, "C4"}, Case{61, "C#4"}, Case{71, "B4"}, Case{119, "B8"}})
        EXPECT_EQ(RootKeyName(c.key), c.name) << c.key;
    EXPECT_EQ(RootKeyText(60), " 60");
}

// Parameters 54 and 58 hidden (they have their own controls), three more listed, one of them
// with hidden value 1.
SoundFontParameterTable Table() {
    // By number the listed names would run Filter Cutoff, Pan, Attenuation, so the list test can
    // tell sorting by name from the order of the table.
    return {{8, "Filter Cutoff", "Brightness", "Cutoff", "13500", 0},
            {17, "Pan", "Left to right", "Pan", "0", 1},
            {48, "Attenuation", "Quieter", "Atten", "", 0},
            {54, "Sample Mode", "", "Loop", "0", -1},
            {58, "Root Key", "", "Root", "60", -1}};
}

class WaveEditorTest : public ::testing::Test {
protected:
    WaveEditorTest() {
        const int position = sets.FindOrCreate("000:001 C:\\W\\KICK.WAV", table);
        sets.at(position).values[58] = "60";
    }
    // The key has to be the one used in the constructor, or the editor would not find the set.
    // Edits stay in the editor until Store writes them to sets.
    WaveParameterEditor Editor() { return WaveParameterEditor(sets, "000:001 C:\\W\\KICK.WAV", table); }
    const WaveParameterSet& stored() const { return sets.at(0); }

    SoundFontParameterTable table = Table();
    WaveParameterSets sets;
};

TEST_F(WaveEditorTest, ListsTheParametersThatAreNotHiddenSortedByName) {
    const WaveParameterEditor editor = Editor();
    std::vector<std::string> names;
    for (const ParameterItem& item : editor.items())
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Attenuation", "Filter Cutoff", "Pan"}));
}

TEST_F(WaveEditorTest, SelectingAParameterKeepsTheValueBoxOfTheOneBefore) {
    WaveParameterEditor editor = Editor();
    EXPECT_EQ(editor.SelectParameter(8, ""), "13500");
    EXPECT_EQ(editor.currentInfo(), "Brightness");
    // The second argument is the box text of the parameter being left. Here "  9000 " is kept,
    // trimmed, for 8, and the empty default of 48 comes back; the next call keeps "12" for 48 and
    // returns "9000".
    EXPECT_EQ(editor.SelectParameter(48, "  9000 "), "");
    EXPECT_EQ(editor.SelectParameter(8, "12"), "9000");
    editor.Store("9000");
    EXPECT_EQ(stored().values[8], "9000");
    EXPECT_EQ(stored().values[48], "12");
}

TEST_F(WaveEditorTest, ApplyFollowsEveryDifferenceFromTheStoredSet) {
    struct Case {
        const char* what;
        std::function<void(WaveParameterEditor&)> edit;
        // The box text goes to ApplyEnabled as an argument, so the "value typed" cases need no
        // edit: "13000" differs from the stored "13500" and enables Apply.
        std::string valueBox;
        bool applyEnabled;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](WaveParameterEditor&) {}, "13500", false},
        {"value typed", [](WaveParameterEditor&) {}, "13000", true},
        {"value typed and changed back", [](WaveParameterEditor&) {}, "13500", false},
        // The stored root key is "60" without the blank; choosing C4 stores " 60".
        {"root key C4 chosen", [](WaveParameterEditor& e) { e.ChooseRootKey(48); }, "13500", true},
        {"loop ticked", [](WaveParameterEditor& e) { e.SetLoop(true); }, "13500", true},
        {"loop cleared, as stored", [](WaveParameterEditor& e) { e.SetLoop(false); }, "13500", false},
    };
    for (const Case& c : cases) {
        WaveParameterEditor editor = Editor();
        // Makes 8 the current parameter, so that the box text is compared with its stored "13500".
        editor.SelectParameter(8, "");
        c.edit(editor);
        EXPECT_EQ(editor.ApplyEnabled(c.valueBox), c.applyEnabled) << c.what;
    }
}

TEST_F(WaveEditorTest, RootKeyAndLoopShowTheStoredTexts) {
    struct Case {
        const char* stored;
        int position;
    };
    // The position is the key minus 12: "60" gives 48 and "119" gives 107. 11 and 120 lie just
    // outside the range and give -1, as do an empty text and one that is no number.
    for (const Case& c : {Case{"60", 48}, Case{" 60", 48}, Case{"12", 0}, Case{"119", 107}, Case{"", -1},
                          Case{"11", -1}, Case{"120", -1}, Case{"piano", -1}}) {
        sets.at(0).values[58] = c.stored;
        EXPECT_EQ(Editor().rootKeyPosition(), c.position) << '"' << c.stored << '"';
    }
    WaveParameterEditor editor = Editor();
    EXPECT_FALSE(editor.loop());
    // Position 48 is key 60 again, stored with the blank in place of the "piano" left by the loop.
    editor.ChooseRootKey(48);
    editor.SetLoop(true);
    editor.Store("13500");
    EXPECT_EQ(stored().values[58], " 60");
    EXPECT_EQ(stored().values[54], "1");
}

TEST_F(WaveEditorTest, ApplyThenCancelKeepsWhatApplyWrote) {
    {
        WaveParameterEditor editor = Editor();
        editor.SelectParameter(8, "");
        editor.Store("5000"); // Apply
        EXPECT_FALSE(editor.ApplyEnabled("5000"));
        // "4000" is the box text of 8, the parameter being left, so the check that 8 still holds
        // "5000" is the one that catches a write without Apply.
        editor.SelectParameter(48, "4000"); // edited, then the dialog is cancelled
    }
    EXPECT_EQ(stored().values[8], "5000");
    EXPECT_EQ(stored().values[48], "");
}

TEST_F(WaveEditorTest, ASetThatWentMeanwhileTakesNothing) {
    WaveParameterEditor editor = Editor();
    editor.SelectParameter(8, "");
    // The editor outlives its set here, so it must not rely on the set still being there: Apply
    // stays disabled and Store does not create the set anew.
    sets.Clear(); // another bank was loaded while the dialog was open
    EXPECT_FALSE(editor.ApplyEnabled("13500"));
    editor.Store("1");
    EXPECT_EQ(sets.count(), 0);
}

} // namespace
} // namespace kestravo
