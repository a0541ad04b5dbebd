// The AWE32 and FX tabs in the main window on Qt's offscreen platform, over the recording TALMIRON:
// what the controls show and what the user's clicks and keys reach.
#include "app/panels/awe32/qt/fill_bar.h"
#include "app/ui/main/qt/main_menus.h"
#include "tests/app/ui/main/ui_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace kestravo::ui::testing {
namespace {

// Each test fills the fake card and the files first, then calls Start(), because the window reads
// them as it comes up. After that it acts through Qt events and checks both the widgets and the
// calls recorded in `fake`.
class PanelsWindowTest : public MainWindowTest {
protected:
    // Returns void because ASSERT_TRUE needs that; a failure leaves this helper but not the test
    // that called it. The event goes to the viewport, which is where an item view receives its
    // mouse input. The menu is hidden again so that it does not catch the events that follow.
    void ShowPopupOver(QAbstractItemView* list, const char* popup) {
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QMenu* menu = window->menus().Menu(popup);
        ASSERT_TRUE(menu->isVisible());
        menu->hide();
    }
    // Reads the item as it stands now. The tests open the popup first, so that the state belongs
    // to the current selection.
    bool Enabled(const char* item) const { return window->menus().Item(item)->isEnabled(); }
    // Reads through the model, so it returns the rows the view offers at that moment, with a
    // filter applied.
    static QStringList Rows(const QListView* list) {
        QStringList rows;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString();
        return rows;
    }
    static QStringList Items(const QListWidget* list) {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }
};

TEST_F(PanelsWindowTest, Awe32TabShowsTheCardAndHandsChoicesToThePanel) {
    fake.bankNames = {{0, "General MIDI"}, {1, "Strings"}};
    fake.slotNames = {{{1, 0}, "Violin"}, {{1, 5}, "Cello"}};
    // Total KB in the high word, free KB in the low word: 2048 - 512 = 1536 KB used, which is 75
    // percent of 2048.
    fake.dram = (2048u << 16) | 512u;
    Start();
    Find<QTabWidget>("mTab")->setCurrentIndex(1);
    auto* banks = Find<QComboBox>("cbBank");
    auto* instruments = Find<QListView>("lstAWE");
    // The list offers 128 banks although the card names just two, so an index in the combo box is
    // the bank number.
    ASSERT_EQ(banks->count(), 128);
    EXPECT_EQ(banks->itemText(1), "001 + Strings");
    EXPECT_EQ(banks->currentIndex(), 0);
    EXPECT_EQ(Find<QLabel>("txtDRAM")->text(), "1536KB used, 512KB free, 2048KB total DRAM.");
    EXPECT_EQ(Find<FillBar>("panAWEInfo")->percent(), 75) << "the fill shows the part in use";

    banks->setFocus();
    QTest::keyClick(banks, Qt::Key_Down);
    EXPECT_EQ(banks->currentIndex(), 1);
    ASSERT_EQ(Rows(instruments).size(), 128);
    EXPECT_EQ(Rows(instruments)[5], "005 - Cello");

    QTest::mouseClick(Find<QCheckBox>("chkDisplayUsed"), Qt::LeftButton);
    // After filtering, the row is no longer the program number: Cello is row 1 but still program
    // 5. The click below must therefore send 5, taken from the entry and not from the row.
    EXPECT_EQ(Rows(instruments), (QStringList{"000 - Violin", "005 - Cello"}));

    // A click on an instrument plays it on the keyboard: bank select, then program change.
    fake.calls.clear();
    const QRect cello = instruments->visualRect(instruments->model()->index(1, 0));
    QTest::mouseClick(instruments->viewport(), Qt::LeftButton, Qt::NoModifier, cello.center());
    // 176 is 0xB0 with controller 0, the bank select for bank 1; 192 is 0xC0, the program change.
    // Checking the latter as the last call fixes the order.
    EXPECT_TRUE(fake.Called("AWEMIDISEND(176,0,1)"));
    EXPECT_EQ(fake.calls.back(), "AWEMIDISEND(192,5,0)");
}

TEST_F(PanelsWindowTest, Awe32PopupFollowsTheSelectedBank) {
    Start();
    auto* instruments = Find<QListView>("lstAWE");
    ShowPopupOver(instruments, "poplstAWEMain");
    EXPECT_FALSE(Enabled("poplstAWE(0)")) << "an empty virtual bank has nothing to upload";
    EXPECT_FALSE(Enabled("poplstAWE(2)")) << "bank 0 is not cleared";
    EXPECT_FALSE(Enabled("poplstAWE(3)"));
    EXPECT_TRUE(Enabled("poplstAWE(6)"));

    // Ctrl+3 selects bank 3, as the combo box confirms further down. The popup is opened again so
    // that its items are judged for the new bank.
    QTest::keyClick(instruments, Qt::Key_3, Qt::ControlModifier);
    ShowPopupOver(instruments, "poplstAWEMain");
    EXPECT_TRUE(Enabled("poplstAWE(2)"));
    EXPECT_TRUE(Enabled("poplstAWE(3)"));

    fake.calls.clear();
    window->menus().Item("poplstAWE(2)")->trigger();
    EXPECT_EQ(fake.calls.front(), "AWECLEARUSERBANK(3)");
    window->menus().Item("poplstAWE(7)")->trigger();
    // The calls were not cleared after the previous item, so the 128 include its call for bank 3.
    // At most 127 come from this item, one fewer than the 128 banks, which agrees with bank 0 not
    // being cleared.
    EXPECT_EQ(fake.CallsStartingWith("AWECLEARUSERBANK"), 128);
    window->menus().Item("poplstAWEem(1)")->trigger();
    EXPECT_TRUE(fake.Called("AWESETEMULATION(1)"));
    EXPECT_EQ(Find<QComboBox>("cbBank")->currentIndex(), 3);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PanelsWindowTest, FxTabEditsTheSetsAndSendsThemToTheCard) {
    // The number after P1= is the kind, 0 for reverb and 1 for chorus; the name and the
    // hexadecimal values follow, separated by commas.
    home.Write("KESTRAVO/FX.DAT",
               "[FX]\r\nP1=0, Hall, B488, A450\r\nP2=1, Wide, E600, 3F6, BC2C, 6E000, 6D\r\n"
               "P3=1, Slow, 1, 2, 3, 4, 5\r\n");
    // Only described parameters are listed (" Display only known FX parameters" is set by default).
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[FX]\r\nR0=Gain, How loud\r\nC0=Delay, How late\r\nC3=Depth, How deep\r\n");
    // The low word is the reverb type and the high word the chorus type, so 0x00030002 selects
    // entries 2 and 3.
    fake.effectTypes = 0x00030002u;
    Start();
    Find<QTabWidget>("mTab")->setCurrentIndex(2);
    auto* kinds = Find<QComboBox>("cbFX");
    auto* sets = Find<QListWidget>("lstFX");
    auto* value = Find<QLineEdit>("cParValue");
    EXPECT_EQ(Find<QComboBox>("cbReverb")->currentText(), "2 - Room 3");
    EXPECT_EQ(Find<QComboBox>("cbChorus")->currentText(), "3 - Chorus 4");
    EXPECT_EQ(kinds->currentText(), "Reverb Sets");
    EXPECT_EQ(Items(sets), QStringList{"Hall"});
    EXPECT_EQ(Find<QLineEdit>("cFXName")->text(), "Hall");
    EXPECT_EQ(value->text(), "B488");
    // A reverb value takes 4 hexadecimal digits; the chorus parameter below takes 8.
    EXPECT_EQ(value->maxLength(), 4);

    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Down);
    EXPECT_EQ(Items(sets), (QStringList{"Wide", "Slow"}));
    auto* parameters = Find<QComboBox>("cbFXParam");
    parameters->setFocus();
    // Wide has five values, but only C0 and C3 are described, so two are listed. One step down
    // thus lands on parameter 3, whose value 6E000 is shown padded to eight digits.
    EXPECT_EQ(parameters->count(), 2);
    QTest::keyClick(parameters, Qt::Key_Down);
    EXPECT_EQ(parameters->currentText(), "03 - Depth");
    EXPECT_EQ(Find<QLabel>("cFxInfo")->text(), "How deep");
    EXPECT_EQ(value->maxLength(), 8);
    EXPECT_EQ(value->text(), "0006E000");
    EXPECT_EQ(Find<QLabel>("cParBits")->text(), "32 Bit");

    value->selectAll();
    QTest::keyClicks(value, "123456789");
    EXPECT_EQ(value->text(), "12345678") << "eight digits at most";
    // Sets are stored in one list over both kinds: Hall is index 0 and Wide is index 1, although
    // Wide is row 0 among the chorus sets on screen.
    EXPECT_EQ(window->model().fx.sets[1].values[3], 0x12345678u);
    EXPECT_TRUE(window->controller().fx().settingsChanged());

    auto* name = Find<QLineEdit>("cFXName");
    name->setFocus();
    // Puts the cursor at the end without selecting, so the typed text is appended to "Wide". The
    // comma is dropped because it separates the fields of a line in FX.DAT; the blank after it is
    // kept.
    name->end(false);
    QTest::keyClicks(name, ", Big");
    EXPECT_EQ(name->text(), "Wide Big") << "a comma never reaches the name";
    EXPECT_EQ(sets->item(0)->text(), "Wide Big");

    fake.calls.clear();
    // A double click as a window system delivers it: a click, then the double click.
    const QPoint slow = sets->visualItemRect(sets->item(1)).center();
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, Qt::NoModifier, slow);
    QTest::mouseDClick(sets->viewport(), Qt::LeftButton, Qt::NoModifier, slow);
    // One call for each of the five values of Slow. The count covers the click and the double
    // click together, so the set is sent once.
    EXPECT_EQ(fake.CallsStartingWith("AWESETCHORUSDATA"), 5);
    EXPECT_EQ(fake.calls.back(), "AWESETSPECIALCHORUSFX");
    EXPECT_EQ(window->model().fx.lastChorusSet, "Slow");

    ShowPopupOver(sets, "poplstFXMain");
    EXPECT_TRUE(Enabled("poplstFX(3)")) << "two chorus sets listed";
    window->menus().Item("poplstFX(3)")->trigger();
    EXPECT_EQ(Items(sets), QStringList{"Wide Big"});
    ShowPopupOver(sets, "poplstFXMain");
    // Hall is still there, so the limit counts the sets of the shown kind and not the whole list.
    EXPECT_FALSE(Enabled("poplstFX(3)")) << "the last set of a kind stays";

    fake.calls.clear();
    QTest::mouseClick(Find<QPushButton>("btDefaultFX"), Qt::LeftButton);
    // The whole call list is compared, so nothing else may reach the card. The 2 and 3 of the
    // second call equal the types shown in the two combo boxes.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"AWESETFX(0,0)", "AWESETFX(2,3)"}));
}

} // namespace
} // namespace kestravo::ui::testing
