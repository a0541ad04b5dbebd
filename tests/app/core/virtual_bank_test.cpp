/*
 * Drives the virtual bank's list operations through BankFixture: adding, replacing, deleting and
 * moving entries, and comparing them with the card. An entry is a line of text such as "005:001 -
 * C:\SND\GM.SBK/Old [001]": patch, bank, load marker (- or +), file, instrument name and the
 * preset it came from. A test fills and selects lines, calls bank(), then compares the texts with
 * the calls noted by peers, window and talmiron. A WAV entry also has a parameter set named after
 * its slot and file, so changes to the slot or the file have to carry over to the set.
 */
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "tests/app/core/bank_fixture.h"

#include <algorithm>

namespace kestravo {
namespace {

using testing::BankFixture;
using testing::Choose;

// Preset 200 lies above the highest patch, 127, so it can be a source preset but not a slot.
const InstrumentRecords kPresets = {{0, 0, "C:\\SND\\GM.SBK", "Piano"},
                                    {42, 42, "C:\\SND\\GM.SBK", "Cello"},
                                    {200, 200, "C:\\SND\\GM.SBK", "High"}};
// Both modes belong to one file. Replacing one by the other therefore keeps the parameter set's
// name, which holds the path but not the mode.
const InstrumentRecords kWaveModes = {{5, 5, "C:\\SND\\PIANO.WAV", "22 KHz - Mono"},
                                      {9, 9, "C:\\SND\\PIANO.WAV", "11 KHz - Mono"}};

class VirtualBankTest : public BankFixture {};

// The patch counts on from the last line even though that line is in another bank: 005 in bank 1
// is followed by 006, 007 and 008 in bank 2, the bank chosen in the combo.
TEST_F(VirtualBankTest, AddedEntriesCountOnFromTheLastOneInTheSelectedBank) {
    combo.select(2);
    Entries({"005:001 - C:\\SND\\GM.SBK/Old [001]"});
    // A current and selected line is set up first, so that the checks below show both being given
    // up for the new entries.
    list.setCurrentIndex(0);
    list.setSelected(0, true);
    bank().AddEntries(Choose(kPresets, {"000 - Piano", "042 - Cello", "200 - High"}), false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "005:001 - C:\\SND\\GM.SBK/Old [001]", "006:002 - C:\\SND\\GM.SBK/Piano [000]",
                           "007:002 - C:\\SND\\GM.SBK/Cello [042]", "008:002 - C:\\SND\\GM.SBK/High [200]"}));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3})) << "only the new entries";
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_TRUE(changes.changed());
    EXPECT_FALSE(peers.Called("UploadSelectedEntries"));
    EXPECT_EQ(status.depth(), 0);
}

// Counting on is only the first guess; a slot held in the same bank is passed over. In the first
// case the last line is patch 001 and the changed line holds 002, so the new entries get 003 and
// 004. With 126 and 127 both held there is nothing above, and the search falls back to the highest
// free patch, 125.
TEST_F(VirtualBankTest, ANewEntryNeverTakesASlotAnEntryOfItsBankHolds) {
    std::vector<std::string> fullBank;
    // One entry for each patch of bank 0 leaves no slot free, so the last case must add nothing
    // and show the message.
    for (int patch = 0; patch <= kLastIndex; ++patch)
        fullBank.push_back(ThreeDigits(patch) + ":000 - C:\\SND\\GM.SBK/P [000]");
    const struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::string firstMovedTo; // the first line's new text, as a patch index changed in place leaves it
        int bank;
        bool withIndex;
        std::vector<std::string> rows;
        std::vector<std::string> added; // slot keys of the new entries
        bool full;
    } cases[] = {
        {"after an index changed in place", {"000:000 - C:\\SND\\GM.SBK/A [000]", "001:000 - C:\\SND\\GM.SBK/B [000]"},
         "002:000 - C:\\SND\\GM.SBK/A [000]", 0, false, {"000 - Piano", "042 - Cello"}, {"003:000", "004:000"}, false},
        {"another bank's slot is no obstacle", {"000:001 - C:\\SND\\GM.SBK/A [000]", "001:000 - C:\\SND\\GM.SBK/B [000]"},
         "002:001 - C:\\SND\\GM.SBK/A [000]", 0, false, {"000 - Piano"}, {"002:000"}, false},
        {"the wanted index is held", {"042:000 - C:\\SND\\GM.SBK/Old [042]"}, "", 0, true, {"042 - Cello"},
         {"043:000"}, false},
        {"at the top, the highest free one", {"126:000 - C:\\SND\\GM.SBK/A [000]", "127:000 - C:\\SND\\GM.SBK/Top [000]"},
         "", 0, false, {"000 - Piano"}, {"125:000"}, false},
        {"a full bank", fullBank, "", 0, false, {"000 - Piano"}, {}, true},
    };
    for (const auto& c : cases) {
        list.Clear();
        window.calls.clear();
        for (const std::string& text : c.entries)
            list.Add(text);
        // Rewrites the first line directly, without the slot checks of the bank's own methods, to
        // set up a list whose last line no longer has the highest patch.
        if (!c.firstMovedTo.empty())
            list.Replace(0, c.firstMovedTo);
        combo.select(c.bank);
        bank().AddEntries(Choose(kPresets, c.rows), c.withIndex);
        std::vector<std::string> added, keys;
        for (int i = 0; i < list.count(); ++i) {
            // The slot key is patch and bank together, such as "003:000", so the same patch in two
            // banks gives two different keys.
            keys.push_back(std::string(BankEntry(list.text(i)).slotKey()));
            if (list.selected(i))
                added.push_back(keys.back());
        }
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, c.added) << c.name;
        // Sorting puts equal keys side by side, which is what adjacent_find needs to notice two
        // entries on one slot.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << c.name << ": two entries on one slot";
        // The message has to be the last call noted, and it names the bank; the check for an empty
        // list guards back().
        const bool told = !window.calls.empty() && window.calls.back() == "ShowMessage " + BankFullMessage(c.bank);
        EXPECT_EQ(told, c.full) << c.name;
    }
}

// Four rows are chosen but two entries result: the record of row 077 has no file, and row 078
// matches no record. Both are skipped without stopping the others, and the whole batch causes a
// single upload.
TEST_F(VirtualBankTest, AddWithIndexTakesTheRowNumberAndUploadsWhenAutomatic) {
    options.set(Option::AutomaticOnChange, true);
    InstrumentRecords records = kPresets;
    records.push_back({77, 77, "", ""}); // a damaged AWB entry's record
    bank().AddEntries(Choose(records, {"042 - Cello", "200 - High", "077 - ", "078 - no such record"}), true);
    // A preset number above 127 names no patch: the highest patch instead.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"042:000 - C:\\SND\\GM.SBK/Cello [042]",
                                                 "127:000 - C:\\SND\\GM.SBK/High [200]"}));
    EXPECT_EQ(peers.calls, std::vector<std::string>{"UploadSelectedEntries"});
}

// The rows of a font of several banks: the piano and the drum kit of program 0 become entries of
// their own presets, added and replaced alike; "with index" takes the program, not the bank.
TEST_F(VirtualBankTest, RowsOfAFontOfSeveralBanksBecomeEntriesOfTheirOwnPreset) {
    // The first two records share program 0 and differ only in their bank, 128 and 0. A search by
    // program alone would find Standard for the row "000:000 - Piano 1". The new entries follow
    // the order of the chosen rows, not that of the records, and the source bank appears in the
    // brackets only when it is not 0.
    InstrumentRecords records = {{0, 0, "C:\\SF2\\GM.SF2", "Standard", 128, true},
                                 {0, 0, "C:\\SF2\\GM.SF2", "Piano 1", 0, true},
                                 {8, 8, "C:\\SF2\\GM.SF2", "Room", 128, true}};
    combo.select(1);
    bank().AddEntries(Choose(records, {"000:000 - Piano 1", "128:000 - Standard"}), false);
    bank().AddEntries(Choose(records, {"128:008 - Room"}), true);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:001 - C:\\SF2\\GM.SF2/Piano 1 [000]",
                                                 "001:001 - C:\\SF2\\GM.SF2/Standard [128:000]",
                                                 "008:001 - C:\\SF2\\GM.SF2/Room [128:008]"}));
    list.setSelected(0, true);
    bank().ReplaceEntries(Choose(records, {"128:000 - Standard"}));
    EXPECT_EQ(list.text(0), "000:001 - C:\\SF2\\GM.SF2/Standard [128:000]");
}

// Adding a WAV entry also creates its parameter set. The set's name is the slot and the path
// without load marker and mode, and later lookups with sets.Find depend on exactly this form.
TEST_F(VirtualBankTest, WavEntriesCarryAParameterSetWithTheTableDefaults) {
    bank().AddEntries(Choose(kWaveModes, {"005 - 22 KHz - Mono"}), false);
    ASSERT_EQ(Texts(), std::vector<std::string>{"000:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]"});
    EXPECT_EQ(BankEntry(list.text(0)).displayName(), "PIANO.WAV");
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0).name, "000:000 C:\\SND\\PIANO.WAV");
    EXPECT_EQ(sets.at(0).values[8], "13500");
    EXPECT_EQ(sets.at(0).values[17], "0");
    EXPECT_EQ(sets.at(0).values[0], "") << "not in the table: not set";
}

// The patch after the last line's is taken, so {3, 41} gives 42 and gaps lower down are ignored.
// Only when the last line is at 127 are the unused patches searched from the top: with 5 and 9
// missing the result is 9. With none missing it is 0, so the result alone does not prove that the
// patch is free.
TEST_F(VirtualBankTest, NextFreePatchIndex) {
    struct Case {
        const char* name;
        std::vector<int> patches; // in list order
        int expected;
    };
    std::vector<int> all(128);
    for (int i = 0; i < 128; ++i) {
        all[i] = i;
    }
    std::vector<int> gaps;
    for (int i = 0; i < 128; ++i) {
        if (i != 5 && i != 9) {
            gaps.push_back(i);
        }
    }
    const Case cases[] = {
        {"empty", {}, 0},
        {"after the last", {3, 41}, 42},
        {"the last decides, not the gaps", {0, 7}, 8},
        {"after 127 the highest free one", gaps, 9},
        {"all used in any banks", all, 0},
    };
    for (const Case& c : cases) {
        list.Clear();
        for (size_t i = 0; i < c.patches.size(); ++i) {
            // The entries are spread over banks 0 to 2, since this method looks at the patch
            // numbers whatever bank they are in.
            list.Add(ThreeDigits(c.patches[i]) + ":" + ThreeDigits(static_cast<int>(i % 3)) +
                     " - C:\\A.SBK/P [000]");
        }
        EXPECT_EQ(bank().NextFreePatchIndex(), c.expected) << c.name;
    }
}

// Chosen rows and selected entries are paired in order: entry 0 gets row 009 and entry 2 gets row
// 005, while the unselected entry 1 keeps its text. The third row has no partner and is dropped.
TEST_F(VirtualBankTest, ReplaceTakesAsManyRowsAsEntriesAreSelectedAndMovesTheWaveSets) {
    bank().AddEntries(Choose(kWaveModes, {"005 - 22 KHz - Mono", "009 - 11 KHz - Mono"}), false);
    Entries({"002:000 + C:\\SND\\GM.SBK/Organ [016]"});
    // A value other than the default shows later whether the set was kept or created anew.
    sets.at(0).values[17] = "-50";
    list.SelectAll(true);
    list.setSelected(1, false);
    // Adding has already marked the bank as changed; this reset makes the later check speak for
    // the replacement alone.
    changes.MarkSaved();
    // Entry 0 (WAV) becomes another WAV entry, entry 2 (SBK, loaded) a WAV entry; the third row is
    // more than there are selected entries.
    bank().ReplaceEntries(
        Choose(kWaveModes, {"009 - 11 KHz - Mono", "005 - 22 KHz - Mono", "009 - 11 KHz - Mono"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:000 - C:\\SND\\PIANO.WAV/11 KHz - Mono [009]",
                                                 "001:000 - C:\\SND\\PIANO.WAV/11 KHz - Mono [009]",
                                                 "002:000 + C:\\SND\\PIANO.WAV/22 KHz - Mono [005]"}))
        << "the slot and the load marker stay";
    EXPECT_TRUE(changes.changed());
    // One set for each of the three WAV entries: two from adding, and one created when the SBK
    // entry at 002:000 became a WAV entry.
    ASSERT_EQ(sets.count(), 3);
    EXPECT_EQ(sets.at(sets.Find("000:000 C:\\SND\\PIANO.WAV")).values[17], "-50")
        << "the old set's values stay";
    EXPECT_GE(sets.Find("002:000 C:\\SND\\PIANO.WAV"), 0);

    list.SelectAll(false);
    list.setSelected(0, true);
    bank().ReplaceEntries(Choose(kPresets, {"042 - Cello"}));
    EXPECT_EQ(list.text(0), "000:000 - C:\\SND\\GM.SBK/Cello [042]");
    EXPECT_EQ(sets.Find("000:000 C:\\SND\\PIANO.WAV"), -1) << "no set for an SBK entry";
    EXPECT_EQ(sets.count(), 2);
}

// Deleting with the automatic option on gives each removed slot back to the card, with the bank as
// first argument and the patch as second: 001:002 becomes (2,1) and 005:003 becomes (3,5).
TEST_F(VirtualBankTest, DeleteRestoresTheSlotsWhenAutomaticAndKeepsAFirstEntry) {
    options.set(Option::AutomaticOnChange, true);
    combo.select(3);
    bank().AddEntries(Choose(kWaveModes, {"005 - 22 KHz - Mono"}), true);
    Entries({"001:002 - C:\\SND\\GM.SBK/Organ [016]", "009:001 - C:\\SND\\GM.SBK/Bass [033]"});
    list.SelectAll(false);
    list.setSelected(0, true);
    list.setSelected(1, true);
    talmiron.calls.clear();
    // The addition above ran with the automatic option on and noted an upload; without this the
    // comparison of peers.calls would include it.
    peers.calls.clear();
    bank().DeleteEntries();
    EXPECT_EQ(Texts(), std::vector<std::string>{"009:001 - C:\\SND\\GM.SBK/Bass [033]"});
    EXPECT_EQ(talmiron.calls,
              (std::vector<std::string>{"AWEREFRESHINSTRUMENT(2,1)", "AWEREFRESHINSTRUMENT(3,5)"}));
    EXPECT_EQ(sets.count(), 0);
    // The bank list is refreshed once, for bank 3 chosen in the combo, although two entries went.
    EXPECT_EQ(peers.calls, std::vector<std::string>{"UpdateBankList 3"});
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(Selected(), std::vector<int>{0});

    list.setSelected(0, true);
    bank().DeleteEntries();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(peers.calls.back(), "SelectKeyboardInstrument 0,0") << "nothing chosen any more";
}

// A slot that is held leaves everything as it was: 5 is the entry's own patch and 7 belongs to
// Organ. A number above the range is clamped before the move, so 300 becomes 127. The card then
// refreshes the slot left behind, and the parameter set takes the new slot into its name.
TEST_F(VirtualBankTest, SetPatchIndexMovesTheCurrentEntryToAFreeSlotOnly) {
    options.set(Option::AutomaticOnChange, true);
    bank().AddEntries(Choose(kWaveModes, {"005 - 22 KHz - Mono"}), true);
    Entries({"007:000 - C:\\SND\\GM.SBK/Organ [016]"});
    list.setCurrentIndex(0);
    changes.MarkSaved();
    for (int taken : {5, 7}) {
        bank().SetPatchIndex(taken);
        EXPECT_EQ(list.text(0), "005:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]") << taken;
    }
    EXPECT_FALSE(changes.changed());
    EXPECT_TRUE(window.calls.empty());

    talmiron.calls.clear();
    bank().SetPatchIndex(300);
    EXPECT_EQ(list.text(0), "127:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]") << "clamped";
    EXPECT_EQ(talmiron.calls, std::vector<std::string>{"AWEREFRESHINSTRUMENT(0,5)"}) << "the old slot";
    EXPECT_EQ(sets.at(0).name, "127:000 C:\\SND\\PIANO.WAV");
    EXPECT_TRUE(changes.changed());
    EXPECT_EQ(window.calls, std::vector<std::string>{"RequestAutomaticUpload"});
}

// Each selected entry is judged by itself: One and Three move to bank 4, while Two stays in bank 0
// because Taken already holds 002:004. The two moves ask for one upload together.
TEST_F(VirtualBankTest, SetBankIndexChangesEverySelectedEntryWhoseSlotIsFree) {
    Entries({"001:000 - C:\\A.SBK/One [001]", "002:000 - C:\\A.SBK/Two [002]",
             "002:004 - C:\\A.SBK/Taken [009]", "003:000 - C:\\A.SBK/Three [003]"});
    for (int i : {0, 1, 3}) {
        list.setSelected(i, true);
    }
    bank().SetBankIndex(4);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "001:004 - C:\\A.SBK/One [001]", "002:000 - C:\\A.SBK/Two [002]",
                           "002:004 - C:\\A.SBK/Taken [009]", "003:004 - C:\\A.SBK/Three [003]"}));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 3})) << "the selection stays";
    EXPECT_EQ(window.calls, std::vector<std::string>{"RequestAutomaticUpload"});

    window.calls.clear();
    // Clears the mark left by the first move, so that the checks below show an entry already in
    // bank 4 causing neither a change nor an upload.
    changes.MarkSaved();
    list.SelectAll(false);
    list.setSelected(2, true);
    bank().SetBankIndex(4);
    EXPECT_FALSE(changes.changed()) << "its own slot: nothing changes";
    EXPECT_TRUE(window.calls.empty());
}

// The marker follows the name the card reports for the slot, keyed by bank and patch. "Strings" is
// not "Piano", so + becomes -. "Organ" matches despite a different number of blanks at its end,
// and a WAV entry is compared by its file name without regard to case.
TEST_F(VirtualBankTest, CheckOfLoadedInstrumentsSetsTheMarkersFromTheCard) {
    Entries({"000:001 + C:\\A.SBK/Piano [000]", "001:001 - C:\\A.SBK/  Organ  [016]",
             "005:002 - C:\\SND\\piano.wav/22 KHz - Mono [005]"});
    talmiron.slotNames[{1, 0}] = "Strings";
    talmiron.slotNames[{1, 1}] = "  Organ ";
    talmiron.slotNames[{2, 5}] = "PIANO.WAV";
    bank().CheckLoadedInstruments();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:001 - C:\\A.SBK/Piano [000]",
                                                 "001:001 + C:\\A.SBK/  Organ  [016]",
                                                 "005:002 + C:\\SND\\piano.wav/22 KHz - Mono [005]"}));
    // The load marker reflects the state of the card, so updating it does not make the bank count
    // as edited.
    EXPECT_FALSE(changes.changed());
    EXPECT_TRUE(talmiron.Called("AWEGETUSERINSTRUMENT(2,5,80)"));
}

// The lines range from empty, through ones too short for a slot, to a slot without a file and a
// file without a slash. No operation may drop or add a line before the deletion, which must still
// be able to remove them all.
TEST_F(VirtualBankTest, DamagedEntryTextsAreHandledWithoutHarm) {
    Entries({"", "x", "12", "003:004", "004:005 - no slash [001]"});
    list.SelectAll(true);
    list.setCurrentIndex(1);
    bank().SetBankIndex(9);
    bank().SetPatchIndex(50);
    bank().CheckLoadedInstruments();
    bank().ReplaceEntries(Choose(kPresets, {"000 - Piano"}));
    EXPECT_EQ(list.count(), 5);
    bank().DeleteEntries();
    EXPECT_TRUE(list.empty());
}

// Activating a row does nothing without a current entry, adds when there is one but no selection,
// and replaces when something is selected.
TEST_F(VirtualBankTest, ActivatingARowNeedsACurrentEntryAndReplacesASelection) {
    bank().InstrumentRowActivated(Choose(kPresets, {"000 - Piano"}));
    EXPECT_TRUE(list.empty()) << "no current entry: nothing happens";
    bank().EntryDoubleClicked();
    EXPECT_TRUE(peers.calls.empty());

    Entries({"000:000 - C:\\A.SBK/Old [003]"});
    list.setCurrentIndex(0);
    bank().InstrumentRowActivated(Choose(kPresets, {"042 - Cello"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:000 - C:\\A.SBK/Old [003]",
                                                 "001:000 - C:\\SND\\GM.SBK/Cello [042]"}));
    list.setCurrentIndex(0);
    bank().InstrumentRowActivated(Choose(kPresets, {"000 - Piano"}));
    EXPECT_EQ(list.text(1), "001:000 - C:\\SND\\GM.SBK/Piano [000]") << "the selected entry is replaced";

    bank().EntryChosen();
    bank().EntryDoubleClicked();
    // The automatic option was not switched on here, so adding and replacing noted no upload, and
    // the two calls come from EntryChosen and EntryDoubleClicked in that order.
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"SelectKeyboardInstrument 0,0", "ShowEntrySource"}));
}

} // namespace
} // namespace kestravo
