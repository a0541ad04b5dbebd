/*
 * Checks the menu state computed from a plain set of inputs: whether an item is enabled, visible
 * and checked, and what its caption reads. Each table row copies one baseline, changes what it
 * needs and looks up one item by its layout name. Separate tests cover the keyboard check mark,
 * the match between states and layout, and the collection of the inputs from the list, combo and
 * application state. The layout test also pins item positions, because commands and states are
 * found by name and the names must not drift.
 */
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/startup/app_state.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/menu_states.h"

#include <functional>
#include <gtest/gtest.h>

namespace kestravo {
namespace {

// One table row. Rows that leave out the last two fields expect a visible item and do not check
// its caption.
struct StateCase {
    const char* name;
    // Changes a fresh copy of the baseline, so no row sees the changes of another.
    std::function<void(MenuInputs&)> given;
    const char* item;
    bool enabled;
    bool visible = true;
    const char* caption = nullptr; // nullptr: not checked
};

// The baseline meets the conditions of most items, so a row can take one away and watch its item
// go off. Editors, drives and recent files stay at their defaults; that is why
// EditSbkNeedsTheSbkEditor and RecentSeparatorHiddenWhenAllEmpty can use it unchanged.
MenuInputs Base() {
    MenuInputs in;
    in.currentBankFile = "C:\\BANKS\\ROCK.AWB";
    in.midiActive = true;
    in.bankEntries = 2;
    in.bankSelected = 1;
    // An SBK path, on which WaveParametersNotForSbk relies. Changing it to a wave file would turn
    // poplstBank(5) on for that row.
    in.currentEntryText = "000:000 - C:\\SBK\\SYNTH.SBK/Piano [000]";
    in.instrumentsSelected = 1;
    in.browserFile = "SYNTH.SBK";
    // Bank 3 accepts loading and clearing, while the rows that switch to bank 0 expect those items
    // disabled.
    in.selectedBank = 3;
    // Two is the smallest number that lets a set be deleted: the rows expect poplstFX(3) off with
    // 1 listed and on with 2.
    in.fxSetsListed = 2;
    in.fxSetSelected = true;
    return in;
}

// Empty, but needed: TEST_P takes its parameter type from this fixture.
class MenuStatesTable : public ::testing::TestWithParam<StateCase> {};

TEST_P(MenuStatesTable, ItemState) {
    const StateCase& c = GetParam();
    MenuInputs in = Base();
    c.given(in);
    const MenuStates states = ComputeMenuStates(in);
    // Fatal on purpose, since at() below would throw for a name without a state; this way the
    // failure names the item.
    ASSERT_TRUE(states.count(c.item)) << c.item;
    const MenuItemState& state = states.at(c.item);
    EXPECT_EQ(state.enabled, c.enabled);
    EXPECT_EQ(state.visible, c.visible);
    if (c.caption != nullptr) {
        EXPECT_EQ(state.caption, c.caption);
    }
}

// For rows that test the baseline itself.
const auto same = [](MenuInputs&) {};
// A SoundFont 2 file, named in lower case as Debian names its fonts.
const auto sf2File = [](MenuInputs& in) { in.browserFile = "default-GM.sf2"; };

// The last argument turns the row's name into the test name, so names must be unique and hold just
// letters, digits and underscores, as googletest demands. Several rules come as a pair of rows,
// one where the condition fails and one where it holds. Captions are computed for disabled items
// too: with bank 0 selected, poplstSBK(2) is off but still reads "Load into bank 0".
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuStatesTable,
    ::
        testing::
            Values(
                StateCase{"SaveForASavedBank", same, "mnuFile(2)", true},
                StateCase{"SaveDisabledForANewBank", [](MenuInputs& in) { in.currentBankFile = "new"; },
                          "mnuFile(2)", false},
                StateCase{"SaveAsAlways", [](MenuInputs& in) { in.currentBankFile = "new"; }, "mnuFile(3)",
                          true},
                StateCase{"KeyboardNeedsMidi", [](MenuInputs& in) { in.midiActive = false; }, "mnuUtil(2)",
                          false},
                StateCase{"UploadNeedsAnEntry",
                          [](MenuInputs& in) {
                              // The three inputs change together, because a list without entries
                              // can have neither a selection nor a current line.
                              in.bankEntries = 0;
                              in.bankSelected = 0;
                              in.currentEntryText = "";
                          },
                          "poplstBank(0)", false},
                StateCase{"UploadWithOneEntryWithoutCurrent",
                          [](MenuInputs& in) {
                              // The current entry is gone but bankSelected is still 1 from the
                              // baseline. Upload stays enabled, unlike poplstBank(3), which needs
                              // a current entry.
                              in.bankEntries = 1;
                              in.currentEntryText = "";
                          },
                          "poplstBank(0)", true},
                StateCase{"AweUploadNeedsAnEntry", [](MenuInputs& in) { in.bankEntries = 0; }, "poplstAWE(0)",
                          false},
                StateCase{"DeleteNeedsASelection", [](MenuInputs& in) { in.bankSelected = 0; },
                          "poplstBank(2)", false},
                StateCase{"PatchIndexNeedsACurrentEntry", [](MenuInputs& in) { in.currentEntryText = ""; },
                          "poplstBank(3)", false},
                StateCase{"BankIndexWithACurrentEntry", same, "poplstBank(4)", true},
                StateCase{"WaveParametersNotForSbk", same, "poplstBank(5)", false},
                StateCase{"WaveParametersForWav",
                          [](MenuInputs& in) {
                              // The extension is in lower case here and in upper case in
                              // InputsFromTheModels; both enable the item, so case does not
                              // matter.
                              in.currentEntryText = "000:000 - C:\\SND\\PIANO.wav/22 KHz - Mono [005]";
                          },
                          "poplstBank(5)", true},
                StateCase{"WaveParametersForFlac",
                          [](MenuInputs& in) {
                              // A FLAC entry counts as a wave as well, so the item is not tied to
                              // the WAV extension.
                              in.currentEntryText = "000:000 - C:\\SND\\KICK.flac/44 KHz - Mono [001]";
                          },
                          "poplstBank(5)", true},
                StateCase{"AddNeedsInstruments", [](MenuInputs& in) { in.instrumentsSelected = 0; },
                          "poplstInstr(0)", false},
                StateCase{"AddWithIndexNotForWav", [](MenuInputs& in) { in.browserFile = "PIANO.WAV"; },
                          "poplstInstr(1)", false},
                StateCase{"AddWithIndexNotForAiff", [](MenuInputs& in) { in.browserFile = "PAD.AIFF"; },
                          "poplstInstr(1)", false},
                StateCase{"AddStillForWav", [](MenuInputs& in) { in.browserFile = "PIANO.WAV"; },
                          "poplstInstr(0)", true},
                StateCase{"ReplaceNeedsBothSelections", [](MenuInputs& in) { in.bankSelected = 0; },
                          "poplstInstr(2)", false},
                StateCase{"ClearBankOnlyForUserBanks", [](MenuInputs& in) { in.selectedBank = 0; },
                          "poplstAWE(2)", false},
                StateCase{"LoadSbkFileOnlyForUserBanks", [](MenuInputs& in) { in.selectedBank = 0; },
                          "poplstAWE(3)", false},
                StateCase{"RefreshBankAlways", [](MenuInputs& in) { in.selectedBank = 0; }, "poplstAWE(1)",
                          true},
                StateCase{"FileInfoForSbk", [](MenuInputs& in) { in.browserFile = "synth.sbk"; },
                          "poplstSBK(0)", true},
                StateCase{"FileInfoNotForAwb", [](MenuInputs& in) { in.browserFile = "ROCK.AWB"; },
                          "poplstSBK(0)", false},
                StateCase{"FileInfoForSf2", sf2File, "poplstSBK(0)", true},
                StateCase{"LoadSf2IntoUserBank3", sf2File, "poplstSBK(2)", true, true, "Load into bank 3"},
                StateCase{"LoadIntoUserBank3", same, "poplstSBK(2)", true, true, "Load into bank 3"},
                StateCase{"LoadIntoBank0Disabled", [](MenuInputs& in) { in.selectedBank = 0; },
                          "poplstSBK(2)", false, true, "Load into bank 0"},
                StateCase{"EditSbkNeedsTheSbkEditor", same, "poplstSBK(1)", false},
                StateCase{"EditSbkWithEditor", [](MenuInputs& in) { in.sbkEditor = "SBKEDIT.EXE"; },
                          "poplstSBK(1)", true},
                StateCase{"EditWavNeedsTheWavEditor",
                          [](MenuInputs& in) {
                              // An SBK editor is set, yet the file is a WAV: the editor has to fit
                              // the type of the current file, and having the other one does not
                              // help.
                              in.browserFile = "DRUM.WAV";
                              in.sbkEditor = "SBKEDIT.EXE";
                          },
                          "poplstSBK(1)", false},
                StateCase{"EditWavWithEditor",
                          [](MenuInputs& in) {
                              // The counterpart of the row above: the same file with its own
                              // editor, and the item comes on although no SBK editor is set.
                              in.browserFile = "DRUM.WAV";
                              in.wavEditor = "W.EXE";
                          },
                          "poplstSBK(1)", true},
                StateCase{"EditNeedsACurrentFile",
                          [](MenuInputs& in) {
                              // An editor is set, so the missing browser file alone keeps the item
                              // off.
                              in.browserFile = "";
                              in.sbkEditor = "S.EXE";
                          },
                          "poplstSBK(1)", false},
                StateCase{"FxLoadNeedsASet",
                          [](MenuInputs& in) {
                              // Without sets there can be no selected one, so both inputs change.
                              // FxCreateNeedsASelection removes the selection alone.
                              in.fxSetsListed = 0;
                              in.fxSetSelected = false;
                          },
                          "poplstFX(0)", false},
                StateCase{"FxCreateNeedsASelection", [](MenuInputs& in) { in.fxSetSelected = false; },
                          "poplstFX(2)", false},
                StateCase{"FxDeleteNeedsTwoSets", [](MenuInputs& in) { in.fxSetsListed = 1; }, "poplstFX(3)",
                          false},
                StateCase{"FxDeleteWithTwoSets", same, "poplstFX(3)", true},
                StateCase{
                    "DrivePlaceShown",
                    [](MenuInputs& in) {
                        // Second drive, item poplstDir(4): the text is put in upper case behind an
                        // ampersand, so "d: [music]" becomes "&D: [MUSIC]". With two drives the
                        // next item, poplstDir(5), is hidden but its state still says enabled.
                        // Recent files work alike: place 2 is mnuFile(8), and the unused place 1,
                        // mnuFile(7), is hidden and enabled.
                        in.drives = {"c:", "d: [music]"};
                    },
                    "poplstDir(4)", true, true, "&D: [MUSIC]"},
                StateCase{"DrivePlaceHidden", [](MenuInputs& in) { in.drives = {"c:", "d:"}; },
                          "poplstDir(5)", true, false},
                StateCase{"RecentSeparatorHiddenWhenAllEmpty", same, "mnuFile(6)", true, false},
                StateCase{"RecentPlaceShown", [](MenuInputs& in) { in.recentFiles.set(2, "C:\\B.AWB"); },
                          "mnuFile(8)", true, true, "&2 - C:\\B.AWB"},
                StateCase{"RecentPlaceHidden", [](MenuInputs& in) { in.recentFiles.set(2, "C:\\B.AWB"); },
                          "mnuFile(7)", true, false}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(MenuStates, KeyboardItemIsCheckedWhileTheWindowIsOpen) {
    MenuInputs in = Base();
    // Both computations use the same inputs apart from this flag, so the check mark can only come
    // from it.
    in.keyboardOpen = true;
    EXPECT_TRUE(ComputeMenuStates(in).at("mnuUtil(2)").checked);
    in.keyboardOpen = false;
    EXPECT_FALSE(ComputeMenuStates(in).at("mnuUtil(2)").checked);
}

TEST(MenuStates, EveryLaidOutItemHasAState) {
    // Default inputs are enough, because an item gets a state even when nothing is loaded, listed
    // or selected.
    const MenuStates states = ComputeMenuStates(MenuInputs{});
    size_t items = 0;
    for (const auto* menus : {&MenuBar(), &PopupMenus()}) {
        for (const MenuDescription& menu : *menus) {
            items += menu.items.size();
        }
    }
    // The states hold a name once, while the loop counts laid-out items, so a name used twice in
    // the layout would count twice here and once there.
    EXPECT_EQ(states.size(), items) << "no state for an item that is not laid out";
    // The SoundFont 2 export follows the Cakewalk export under its own name; the classic items keep
    // their numbers.
    EXPECT_EQ(MenuBar()[0].items[6].name, kExportSf2Item);
    EXPECT_EQ(MenuBar()[0].items[7].name, kImportBnkItem);
    EXPECT_EQ(MenuBar()[0].items[8].name, kExportBnkItem);
    EXPECT_EQ(MenuBar()[0].items[9].name, "mnuFile(6)");
    EXPECT_EQ(MenuBar()[0].items[17].name, "mnuFile(14)");
    EXPECT_EQ(MenuBar()[0].items[17].caption, "&Exit");
    EXPECT_EQ(PopupMenus()[0].items[7].name, "poplstBank(7)");
    EXPECT_EQ(PopupMenus()[0].items[7].caption, "Copy SysEx to Clipboard");
    // Same pattern in the popup: the named item takes position 8 and poplstBank(8) moves to 9
    // without changing its name.
    EXPECT_EQ(PopupMenus()[0].items[8].name, kSaveSysExItem);
    EXPECT_EQ(PopupMenus()[0].items[9].name, "poplstBank(8)");
}

TEST(MenuStates, InputsFromTheModels) {
    AppState state;
    state.midiActive = true;
    SortedListModel list;
    list.Add("001:000 - C:\\A.SBK/A [001]");
    list.Add("000:000 - C:\\B.WAV/B [005]");
    // The list sorts on Add, so position 0 is now B.WAV although it was added second, and position
    // 1 is A.SBK. Current and selected line differ on purpose, to show that the two inputs are
    // collected separately.
    list.setCurrentIndex(0);
    list.setSelected(1, true);
    BankComboModel combo;
    // The lines have to be set before select, which ignores a position outside them.
    combo.setLines(std::vector<std::string>(128, ""));
    combo.select(5);
    const MenuInputs in = MenuInputsFrom(state, list, combo);
    EXPECT_EQ(in.bankEntries, 2);
    EXPECT_EQ(in.bankSelected, 1);
    EXPECT_EQ(in.currentEntryText, "000:000 - C:\\B.WAV/B [005]");
    EXPECT_EQ(in.selectedBank, 5);
    // Enabled because the current line is a WAV entry; the selected SBK line plays no part.
    EXPECT_TRUE(ComputeMenuStates(in).at("poplstBank(5)").enabled);
    // A fresh AppState leaves Save disabled, as for a new bank.
    EXPECT_EQ(ComputeMenuStates(in).at("mnuFile(2)").enabled, false);
}

} // namespace
} // namespace kestravo
