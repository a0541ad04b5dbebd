/*
 * Tests the small models behind the main window without any window: the sorted bank list, the
 * nested status texts, the option boxes and the bank combo. The list tests follow the current line
 * and the selection while lines are added, replaced and removed. The others check that handlers
 * run on real changes alone and that a restore too many or a position out of range leaves the
 * state as it was.
 */
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/startup/options.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

std::vector<std::string> Texts(const SortedListModel& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i) {
        texts.push_back(list.text(i));
    }
    return texts;
}

// Writes down kind and position of each notification in order, so a test sees surplus events as
// well as absent ones.
struct RecordingObserver : SortedListModel::Observer {
    std::vector<std::string> events;
    void Inserted(int i) override { events.push_back("inserted " + std::to_string(i)); }
    void Replaced(int i) override { events.push_back("replaced " + std::to_string(i)); }
    void Removed(int i) override { events.push_back("removed " + std::to_string(i)); }
    void Reset() override { events.push_back("reset"); }
    void SelectionChanged() override { events.push_back("selection"); }
};

TEST(SortedListModel, AddsByTextAndReplacesInPlaceWithoutResorting) {
    SortedListModel list;
    RecordingObserver observer;
    list.setObserver(&observer);
    EXPECT_EQ(list.Add("002:000 - b"), 0);
    EXPECT_EQ(list.Add("000:001 - a"), 0);
    // Add returns the place where the text was sorted in: 001:000 falls between 000:001 and
    // 002:000, hence 1.
    EXPECT_EQ(list.Add("001:000 - c"), 1);
    list.setCurrentIndex(2); // "002:000 - b"
    EXPECT_EQ(list.Add("000:000 - d"), 0);
    EXPECT_EQ(list.currentIndex(), 3) << "the current line stays the same line";

    // The text would sort last, but Replace keeps it at position 0. After a Replace the list is
    // therefore not necessarily in order.
    list.Replace(0, "127:005 - moved");
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"127:005 - moved", "000:001 - a", "001:000 - c", "002:000 - b"}));
    // There is a single "selection" event, from setCurrentIndex. The shift of the current line
    // from 2 to 3 by the later insert is not reported as one.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"inserted 0", "inserted 0", "inserted 1",
                                                         "selection", "inserted 0", "replaced 0"}));
}

TEST(SortedListModel, ComparesWithoutCaseAndKeepsEqualTextsInArrivalOrder) {
    SortedListModel list;
    list.Add("b");
    // Equal to "b" when case is ignored, so it goes behind the line already there.
    list.Add("B");
    list.Add("a");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "B"}));
}

TEST(SortedListModel, RemovingFollowsTheCurrentLine) {
    SortedListModel list;
    for (const char* t : {"a", "b", "c"})
        list.Add(t);
    list.setCurrentIndex(2);
    // Removing a line above the current one moves it from 2 to 1; it is still "c". Removing "c"
    // itself then leaves no current line.
    list.Remove(0);
    EXPECT_EQ(list.currentIndex(), 1);
    list.Remove(1);
    EXPECT_EQ(list.currentIndex(), -1);
    list.setCurrentIndex(5);
    EXPECT_EQ(list.currentIndex(), -1) << "a position outside the list means no current line";
}

TEST(SortedListModel, ToggleSelectAllAndReduceToCurrent) {
    SortedListModel list;
    for (const char* t : {"1", "2", "3", "4", "5"})
        list.Add(t);
    list.setSelected(1, true);
    list.setSelected(3, true);
    // With some lines selected, here 2 of 5, the toggle clears them; with none selected it selects
    // all 5.
    list.ToggleSelectAll();
    EXPECT_EQ(list.selectedCount(), 0);
    list.ToggleSelectAll();
    EXPECT_EQ(list.selectedCount(), 5);
    list.setCurrentIndex(2);
    list.ReduceSelectionToCurrent();
    EXPECT_EQ(list.selectedIndexes(), std::vector<int>{2});
}

TEST(StatusLine, NestedTextsRestoreInOrderAndTheHourglassFollowsTheDepth) {
    StatusLine status;
    status.SetStatus("A", false);
    status.SetStatus("B", false);
    EXPECT_EQ(status.text(), "B");
    // A true second argument takes back the latest text. From depth 2 the first restore returns to
    // "A" and is still busy, the second returns to "Ready".
    status.SetStatus("", true);
    EXPECT_EQ(status.text(), "A");
    EXPECT_TRUE(status.busy());
    status.SetStatus("", true);
    EXPECT_EQ(status.text(), "Ready");
    EXPECT_FALSE(status.busy());
    int changes = 0;
    status.setChangeHandler([&] { ++changes; });
    status.SetStatus("", true);
    EXPECT_EQ(status.text(), "Ready");
    EXPECT_EQ(changes, 0) << "a restore at depth 0 does nothing";
    {
        // The scope sets its text when built and restores it at the closing brace.
        StatusScope scope(status, "");
        EXPECT_TRUE(status.busy()) << "an empty text still shows the hourglass";
    }
    EXPECT_FALSE(status.busy());
    EXPECT_EQ(status.midiText(), "MIDI");
    status.ShowMidi(true);
    EXPECT_EQ(status.midiText(), "Midi On");
    status.ShowMidi(false);
    EXPECT_EQ(status.midiText(), "Midi Off");
}

TEST(OptionBoxes, ClickActionRunsOnEveryChangeOnly) {
    OptionBoxes boxes;
    std::vector<std::pair<Option, bool>> clicks;
    boxes.setClickAction([&](Option o, bool checked) { clicks.emplace_back(o, checked); });
    // The box is already off, so this runs no action. The next line turns it on and click flips it
    // off again, which makes two recorded actions.
    boxes.set(Option::OnTop, false);
    boxes.set(Option::OnTop, true);
    boxes.click(Option::OnTop);
    EXPECT_EQ(clicks, (std::vector<std::pair<Option, bool>>{{Option::OnTop, true}, {Option::OnTop, false}}));
    // The leading blank is part of the caption.
    EXPECT_STREQ(OptionCaption(Option::KnownFX), " Display only known FX parameters");
    EXPECT_STREQ(OptionControlName(Option::SaveLoadBank), "chkLoadSaveBanks");
    EXPECT_STREQ(OptionSettingsKey(Option::DockKeyboard), "DockKeyboard");
}

TEST(BankComboModel, SelectionStaysInsideTheLines) {
    BankComboModel combo;
    EXPECT_EQ(combo.selectedBank(), -1);
    // Without lines no position is valid, so the selection stays at -1. With 128 lines, 0 to 127
    // are valid, and selecting 128 keeps bank 3.
    combo.select(3);
    EXPECT_EQ(combo.selectedBank(), -1);
    combo.setLines(std::vector<std::string>(128, "x"));
    combo.select(3);
    EXPECT_EQ(combo.selectedBank(), 3);
    combo.select(128);
    EXPECT_EQ(combo.selectedBank(), 3);
}

} // namespace
} // namespace kestravo
