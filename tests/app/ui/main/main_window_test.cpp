// The main window as the user meets it: start, tabs, popups, keys, drops and posted messages.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/sysex_text.h"
#include "app/panels/keyboard/qt/piano_key.h"
#include "app/ui/main/qt/main_controls.h"
#include "app/ui/main/qt/main_menus.h"
#include "platform/messages.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <map>
#include <set>
#include <thread>

namespace kestravo::ui::testing {
namespace {

// Right button pressed and released over a list: the popup opens on the release.
QMenu* RightClick(MainWindow& window, QAbstractItemView* list, const char* popup, QPoint where = {5, 5}) {
    // The events go to the viewport, as that is the widget of an item view which receives the
    // mouse.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, where);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, where);
    QMenu* menu = window.menus().Menu(popup);
    // Null stands for an unknown popup as well as for one that stayed closed, so callers assert on
    // the result before they use the menu.
    return menu && menu->isVisible() ? menu : nullptr;
}

TEST_F(MainWindowTest, StartsAsANewBankWithTheDesignedLayout) {
    Start();
    EXPECT_EQ(window->windowTitle(), "new - KESTRAVO V 2.49");
    QTabWidget* tabs = Find<QTabWidget>("mTab");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    const QStringList captions = {"&Bankmanager", "&AWE32", "F&X", "&Options"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // The window opens with the client area the outer panel, 6495 x 5535 twips; it can grow.
    EXPECT_EQ(window->centralWidget()->size(), QSize(433, 369));
    // At 15 twips a pixel, 6495 / 15 = 433 and 5535 / 15 = 369. The opening size is also the
    // smallest one, so the window can grow but not cut off its controls.
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(433, 369));
    EXPECT_GT(window->maximumSize().width(), window->width());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(32, 32)));

    EXPECT_EQ(Find<QLabel>("panStatus(0)")->text(), "Ready");
    EXPECT_EQ(Find<QLabel>("panStatus(1)")->text(), "Midi On");
    // Defaults of a missing settings file, shown by the Options tab.
    EXPECT_TRUE(Find<QCheckBox>("chkKnownFX")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkOnTop")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("txtDefaultPath(0)")->text(), "C:\\");
    EXPECT_EQ(Find<QLineEdit>("txtDefaultPath(1)")->text(), "C:\\");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowTest, AGrownWindowGivesItsRoomToTheBankAndTheBrowserListsAndIsKept) {
    Start();
    const auto geometry = [this](const char* name) { return Find<QWidget>(name)->geometry(); };
    const char* lists[] = {"lstBank", "lstDir", "lstSbk", "lstInstr"};
    // The geometry before the resize; the checks below look at growth and not at fixed positions.
    std::map<std::string, QRect> designed;
    for (const char* name : lists)
        designed[name] = geometry(name);
    window->resize(window->size() + QSize(300, 200));
    // The new size reaches the layout through events, so the test waits until the client area is
    // 733 pixels wide before it measures.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->centralWidget()->width() == 433 + 300; }));
    // The bank list takes the full 300 pixels of width but half of the 200 pixels of height; the
    // other 100 go to the browser lists below.
    EXPECT_EQ(geometry("lstBank").size(), designed["lstBank"].size() + QSize(300, 100));
    int browserWidth = 0;
    for (const char* name : {"lstDir", "lstSbk", "lstInstr"}) {
        EXPECT_EQ(geometry(name).height(), designed[name].height() + 100) << name;
        EXPECT_GT(geometry(name).width(), designed[name].width()) << name;
        // The three lists stand side by side and share the width. Single shares may be rounded, so
        // their sum is what has to come to 300.
        browserWidth += geometry(name).width() - designed[name].width();
    }
    EXPECT_EQ(browserWidth, 300);
    EXPECT_LT(geometry("lstDir").right(), geometry("lstSbk").left()) << "the lists do not overlap";
    EXPECT_LT(geometry("lstSbk").right(), geometry("lstInstr").left());
    // QRect::bottom() is the last row inside the rectangle, one less than the height when the
    // strip ends at the lower edge.
    EXPECT_EQ(Find<QWidget>("Panel3D1")->geometry().bottom(), window->centralWidget()->height() - 1)
        << "the status strip stays at the bottom";

    // The size is kept in KESTRAVO.INI and taken at the next start.
    window->controller().lifeCycle().SaveSettings();
    const std::string ini = home.Read("KESTRAVO/KESTRAVO.INI");
    // The file holds twips, 15 to a pixel: a window 733 pixels wide would be written as
    // Width=10995.
    EXPECT_NE(ini.find("Width=" + std::to_string(window->width() * 15)), std::string::npos) << ini;
    const QSize grown = window->size();
    // Destroyed before its successor is built. A plain assignment would construct the new window
    // while the old one still exists.
    window.reset();
    window = std::make_unique<MainWindow>(api, prompts, help);
    Start();
    EXPECT_EQ(window->size(), grown);
}

TEST_F(MainWindowTest, LabelsOfTheEffectListsStayClearOfTheirLists) {
    for (const char* name : {"cbReverb", "cbChorus"}) {
        auto* list = Find<QWidget>(name);
        QLabel* label = nullptr;
        // The labels are found through their buddy, so this also fails when a label is no longer
        // tied to its list.
        for (auto* candidate : list->parentWidget()->findChildren<QLabel*>())
            if (candidate->buddy() == list)
                label = candidate;
        ASSERT_NE(label, nullptr) << name;
        // Measured with the width the text needs and not the width the label has, so a caption
        // that is cut off to fit does not pass. The second check demands that the label is that
        // wide.
        EXPECT_LE(label->x() + label->sizeHint().width(), list->x()) << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

TEST_F(MainWindowTest, EveryDesignedControlIsThereByName) {
    const char* names[] = {"pWin",
                           "mTab",
                           "Panel3D1",
                           "panStatus(0)",
                           "panStatus(1)",
                           "frmBank",
                           "lstBank",
                           "frmSF",
                           "lstDir",
                           "lstSbk",
                           "lstInstr",
                           "cbBank",
                           "lstAWE",
                           "panAWEInfo",
                           "txtDRAM",
                           "cbReverb",
                           "cbChorus",
                           "cbFX",
                           "lstFX",
                           "cFXName",
                           "cbFXParam",
                           "cParValue",
                           "cParBits",
                           "cFxInfo",
                           "btDefaultFX",
                           "chkAutomaticOnChange",
                           "chkAutomaticFX",
                           "chkLoadSaveBanks",
                           "chkDisplayUsed",
                           "chkKnownFX",
                           "chkDockVKbd",
                           "chkOnTop",
                           "chkKeepMidi",
                           "txtDefaultPath(0)",
                           "txtDefaultPath(1)",
                           "btChangePath(0)",
                           "btChangePath(1)",
                           "msgHandle"};
    // Looked up as QObject, so a name passes whether or not it belongs to a widget.
    for (const char* name : names)
        EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name;
    // Runs over the options themselves, so an option added without a check box or with another
    // caption on it fails here.
    for (Option option : kAllOptions) {
        auto* box = Find<QCheckBox>(OptionControlName(option));
        ASSERT_NE(box, nullptr) << OptionControlName(option);
        EXPECT_EQ(box->text(), OptionCaption(option));
    }
}

TEST_F(MainWindowTest, BankPopupOpensOnRightReleaseWithStatesOfTheMoment) {
    Start();
    auto* list = Find<QListView>("lstBank");
    QMenu* menu = RightClick(*window, list, "poplstBankMain");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(window->menus().Item("poplstBank(0)")->isEnabled()); // empty bank: nothing to upload
    menu->hide();

    BankListModel& bank = window->model().bankList;
    bank.Add("000-001 - C:\\SBK\\A.SBK - Piano 000");
    bank.Add("000-002 - C:\\SBK\\A.SBK - Organ 001");
    bank.setSelected(0, true);
    menu = RightClick(*window, list, "poplstBankMain", list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(window->menus().Item("poplstBank(0)")->isEnabled());
    EXPECT_TRUE(window->menus().Item("poplstBank(2)")->isEnabled()); // one entry selected
    // The right button left the selection alone.
    EXPECT_EQ(bank.selectedIndexes(), std::vector<int>{0});
    menu->hide();
}

TEST_F(MainWindowTest, RightButtonReleasedOutsideTheListOpensNoPopup) {
    Start();
    auto* list = Find<QListWidget>("lstSbk");
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, {5, 5});
    // The release lies 40 pixels to the right of the viewport but is still sent to it, as Qt does
    // for a button pressed inside a widget.
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, {list->viewport()->width() + 40, 5});
    EXPECT_FALSE(window->menus().Menu("poplstSBKMain")->isVisible());
}

TEST_F(MainWindowTest, SbkPopupNamesTheSelectedUserBank) {
    Start();
    home.Write("Sounds/PIANO.SBK", "");
    ASSERT_EQ(window->browser().ShowFolder("C:\\SOUNDS"), FolderChange::Shown);
    window->browser().ChooseFile(0);
    std::vector<std::string> lines;
    // Gives the bank box 128 lines, so that the line number is the bank number.
    for (int bank = 0; bank < 128; ++bank)
        lines.push_back(std::to_string(bank));
    window->model().bankCombo.setLines(lines);
    const struct {
        int bank;
        bool enabled;
    } cases[] = {{3, true}, {0, false}};
    // Bank 3 can take the file and is named in the caption; bank 0 cannot, and there the caption
    // is left unchecked.
    for (const auto& c : cases) {
        window->model().bankCombo.select(c.bank);
        QMenu* menu = RightClick(*window, Find<QListWidget>("lstSbk"), "poplstSBKMain");
        ASSERT_NE(menu, nullptr);
        QAction* load = window->menus().Item("poplstSBK(2)");
        EXPECT_EQ(load->isEnabled(), c.enabled) << c.bank;
        if (c.enabled) {
            EXPECT_EQ(load->text(), "Load into bank 3");
        }
        EXPECT_TRUE(window->menus().Item("poplstSBK(0)")->isEnabled());
        // Closed again, so that the next round shows a popup opened by its own click.
        menu->hide();
    }
}

// A partial selection counts as something to clear: with two of five entries selected the first
// press leaves none, and the second selects all five.
TEST_F(MainWindowTest, CtrlBSelectsAllOrNothing) {
    Start();
    BankListModel& bank = window->model().bankList;
    for (int i = 0; i < 5; ++i)
        bank.Add("000-00" + std::to_string(i) + " - C:\\SBK\\A.SBK - Entry");
    bank.setSelected(1, true);
    bank.setSelected(3, true);
    auto* list = Find<QListView>("lstBank");
    list->setFocus();

    QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(bank.selectedCount(), 0);
    // The bank model and the selection model of the view each hold a selection; both are checked,
    // as the two have to stay in step.
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

    QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(bank.selectedCount(), 5);
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 5);
}

TEST_F(MainWindowTest, F1OpensTheHelpOfTheVisibleTab) {
    Start();
    auto* tabs = Find<QTabWidget>("mTab");
    const char* contexts[] = {"WinHelp 1:1001", "WinHelp 1:1002", "WinHelp 1:1003", "WinHelp 1:1004"};
    for (int tab = 0; tab < 4; ++tab) {
        tabs->setCurrentIndex(tab);
        // Cleared for each tab, so the comparison also fails when one key press opens the help
        // twice.
        help.calls.clear();
        // Sent to the page on show, from where the key has to find its way to the window.
        QTest::keyClick(tabs->currentWidget(), Qt::Key_F1);
        EXPECT_EQ(help.calls, std::vector<std::string>{contexts[tab]}) << tab;
    }
}

TEST_F(MainWindowTest, ShortcutsReachTheirParts) {
    Start();
    // Answers the file dialog of Ctrl+L as cancelled, so the test sees the request without a file
    // being loaded.
    prompts.files = {std::nullopt};
    QWidget* focus = Find<QListView>("lstBank");
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_7, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier);
    // The upload of the (empty) bank ends with the emulation selected again.
    EXPECT_TRUE(fake.Called("AWESETEMULATION(-1)"));
    EXPECT_EQ(Find<QComboBox>("cbBank")->currentIndex(), 7) << "Ctrl+7 shows bank 7";
    // Choosing the bank is not enough: its instruments have to be read from the card, here the
    // first one of bank 7.
    EXPECT_TRUE(fake.Called("AWEGETUSERINSTRUMENT(7,0,60)"));
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_EQ(prompts.openRequests[0].title, "Load SBK-File") << "Ctrl+L asks for the file to load";
}

TEST_F(MainWindowTest, FileMenuShowsTheUsedRecentPlacesAndOpensThem) {
    Start();
    // Places are numbered from 1, and place n belongs to mnuFile(6 + n): place 1 to mnuFile(7),
    // place 3 to mnuFile(9). Place 2 stays empty and must leave a hidden item, not move the others
    // up.
    RecentFiles& recent = window->model().state.recentFiles;
    recent.set(1, "C:\\BANKS\\ROCK.AWB");
    recent.set(3, "C:\\BANKS\\JAZZ.AWB");
    QMenu* file = window->menus().Menu("mnuFileMain");
    // Opening the menu brings its items up to date with the places set above, so this has to come
    // before they are looked at.
    file->popup({0, 0});
    const struct {
        const char* item;
        bool visible;
        const char* caption;
    } expected[] = {{"mnuFile(6)", true, ""},
                    {"mnuFile(7)", true, "&1 - C:\\BANKS\\ROCK.AWB"},
                    {"mnuFile(8)", false, nullptr},
                    {"mnuFile(9)", true, "&3 - C:\\BANKS\\JAZZ.AWB"},
                    {"mnuFile(12)", false, nullptr}};
    for (const auto& e : expected) {
        QAction* item = window->menus().Item(e.item);
        EXPECT_EQ(item->isVisible(), e.visible) << e.item;
        // A null or empty caption in the table means that the text is not compared.
        if (e.caption && *e.caption) {
            EXPECT_EQ(item->text(), e.caption);
        }
    }
    EXPECT_FALSE(window->menus().Item("mnuFile(2)")->isEnabled()); // a new bank cannot be saved as is
    file->hide();
    // Written just before the item is chosen, since a recent place whose file is missing would be
    // dropped and not loaded.
    home.Write("BANKS/JAZZ.AWB", "[AWE]\r\nBank=0\r\n");
    window->menus().Item("mnuFile(9)")->trigger();
    EXPECT_EQ(window->windowTitle(), "JAZZ.AWB - KESTRAVO V 2.49");
}

TEST_F(MainWindowTest, AMissingRecentFileIsNamedAndLeavesTheList) {
    Start();
    RecentFiles& recent = window->model().state.recentFiles;
    recent.set(1, "C:\\BANKS\\ROCK.AWB");
    recent.set(2, "C:\\BANKS\\GONE.AWB");
    recent.set(3, "C:\\BANKS\\JAZZ.AWB");
    // Chooses place 2. None of the three files is on disk, yet ROCK and JAZZ stay in the list:
    // just the file that was chosen is looked for.
    window->menus().Item("mnuFile(8)")->trigger();
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"File does not exist !\nC:\\BANKS\\GONE.AWB"});
    EXPECT_EQ(recent.at(1), "C:\\BANKS\\ROCK.AWB");
    EXPECT_EQ(recent.at(2), "C:\\BANKS\\JAZZ.AWB") << "the later places move up";
    EXPECT_EQ(recent.at(3), "");
    QMenu* file = window->menus().Menu("mnuFileMain");
    // Opened so that the items take over the shortened list: JAZZ has moved from place 3 to 2 and
    // keeps its path under a new number.
    file->popup({0, 0});
    EXPECT_EQ(window->menus().Item("mnuFile(8)")->text(), "&2 - C:\\BANKS\\JAZZ.AWB");
    EXPECT_FALSE(window->menus().Item("mnuFile(9)")->isVisible());
    file->hide();
}

TEST_F(MainWindowTest, MenuShortcutFollowsTheStateOfTheMoment) {
    Start();
    QWidget* focus = Find<QListView>("lstBank");
    focus->setFocus();
    // A bank never saved: "&Save Bankfile" is disabled, so Ctrl+S does nothing.
    std::filesystem::create_directories(home.root() / "BANKS");
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompts.saveRequests.empty());

    // The name is set in the model without a call to RecomputeMenuStates, so the key press itself
    // has to bring the disabled item up to date before it acts.
    window->model().state.currentBankFile = "C:\\BANKS\\ROCK.AWB";
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    // The folder was made above, so that a file missing here means the save did not happen.
    EXPECT_TRUE(std::filesystem::is_regular_file(home.root() / "BANKS" / "ROCK.AWB"));
}

TEST_F(MainWindowTest, InstrumentAndBankPopupsAddReplaceAndDeleteInTheList) {
    home.Write("SBK/GM.SBK", "RIFF");
    fake.presetHeaders["C:\\SBK\\GM.SBK"] =
        testsupport::SbkBuilder().AddPreset("Piano", 0).AddPreset("Strings", 48).PhdrData();
    Start();
    ASSERT_EQ(window->browser().ShowFolder("C:\\SBK"), FolderChange::Shown);
    window->browser().ChooseFile(0);
    SortedListModel& instruments = window->browser().instrumentRows();
    instruments.SelectAll(true);
    // The model behind the view, so the rows compared are the ones the user sees in the list.
    const QAbstractItemModel* shown = Find<QListView>("lstBank")->model();
    auto trigger = [this](const char* item) {
        window->RecomputeMenuStates();
        QAction* action = window->menus().Item(item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    };

    // This item keeps the index of each preset: Piano goes to 000:000 and Strings to 048:000.
    trigger("poplstInstr(1)");
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(1, 0).data().toString(), "048:000 - C:\\SBK\\GM.SBK/Strings [048]");
    // This item takes the next slots instead: after 048 the two presets get 049 and 050, although
    // 001 to 047 are free.
    trigger("poplstInstr(0)");
    ASSERT_EQ(shown->rowCount(), 4);
    EXPECT_EQ(shown->index(2, 0).data().toString(), "049:000 - C:\\SBK\\GM.SBK/Piano [000]");
    EXPECT_EQ(window->windowTitle(), "*new - KESTRAVO V 2.49") << "marked as changed";
    EXPECT_TRUE(window->controller().bankChanges().changed());

    // The two new entries are selected: the one chosen row replaces the first of them.
    instruments.setSelected(0, false);
    trigger("poplstInstr(2)");
    EXPECT_EQ(shown->index(2, 0).data().toString(), "049:000 - C:\\SBK\\GM.SBK/Strings [048]");
    EXPECT_EQ(shown->index(3, 0).data().toString(), "050:000 - C:\\SBK\\GM.SBK/Strings [048]");

    // Removes the two entries still selected since they were added, so the list goes from four
    // lines back to two.
    trigger("poplstBank(2)");
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(Find<QListView>("lstBank")->selectionModel()->selectedRows().size(), 1) << "the first entry";
    EXPECT_EQ(window->model().bankList.currentIndex(), 0);

    std::filesystem::create_directories(home.root() / "BANKS");
    prompts.files = {"C:\\BANKS\\UI.AWB"};
    window->menus().Item("mnuFile(3)")->trigger();
    EXPECT_EQ(window->windowTitle(), "UI.AWB - KESTRAVO V 2.49");
    const std::string saved = home.Read("BANKS/UI.AWB");
    EXPECT_NE(saved.find("Instrument1=000:000 - C:\\SBK\\GM.SBK/Piano [000]\r\n"
                         "Instrument2=048:000 - C:\\SBK\\GM.SBK/Strings [048]\r\n"),
              std::string::npos)
        << saved;

    prompts.yesNoCancel = {Answer::No};
    window->menus().Item("mnuFile(0)")->trigger();
    EXPECT_EQ(shown->rowCount(), 0) << "a new bank";
    // Loads the file saved a moment ago, so the format written and the format read are tested
    // against each other.
    prompts.files = {"C:\\BANKS\\UI.AWB"};
    window->menus().Item("mnuFile(1)")->trigger();
    EXPECT_EQ(shown->rowCount(), 2) << "loaded again";
}

TEST_F(MainWindowTest, AddEntriesAfterAnIndexChangedInPlaceTakesAFreeSlot) {
    home.Write("SBK/GM.SBK", "RIFF");
    fake.presetHeaders["C:\\SBK\\GM.SBK"] =
        testsupport::SbkBuilder().AddPreset("Piano", 0).AddPreset("Strings", 48).PhdrData();
    Start();
    ASSERT_EQ(window->browser().ShowFolder("C:\\SBK"), FolderChange::Shown);
    window->browser().ChooseFile(0);
    window->browser().instrumentRows().SelectAll(true);
    auto add = [this] {
        window->RecomputeMenuStates();
        window->menus().Item("poplstInstr(0)")->trigger();
    };
    add(); // 000:000 and 001:000
    SortedListModel& entries = window->model().bankList;
    entries.setCurrentIndex(0);
    // Now the highest slot is no longer on the last line: the lines hold 002:000 and 001:000. An
    // add that counted on from the last line would put a second entry on 002:000; the right slots
    // are 003:000 and 004:000.
    window->controller().bank().SetPatchIndex(2); // the first line now holds 002:000
    add();
    std::set<std::string> held;
    // insert() reports false for a key the set already holds, which is how two entries on one slot
    // are found.
    for (int i = 0; i < entries.count(); ++i)
        EXPECT_TRUE(held.insert(std::string(BankEntry(entries.text(i)).slotKey())).second)
            << "two entries on " << entries.text(i);
    EXPECT_EQ(held, (std::set<std::string>{"001:000", "002:000", "003:000", "004:000"}));
}

// The bank panel's line of bank 1 says whether the card holds an entry of the virtual bank there.
TEST_F(MainWindowTest, BankLineFollowsWhatTheCardHoldsAfterAClearAndAfterALoad) {
    home.Write("SBK/GM.SBK", "RIFF");
    home.Write("BANKS/ONE.AWB", "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n"
                                "Instrument1=000:001 - C:\\SBK\\GM.SBK/Piano [000]\r\n");
    // The key is bank and instrument number, so this is the first instrument of bank 1, the slot
    // named by the entry in ONE.AWB.
    fake.slotNames[{1, 0}] = "Piano"; // left on the card by an earlier run
    // Stands in for the card: the names disappear when the clear call arrives, so reading the bank
    // afterwards finds it empty. rfind with position 0 tests for the start of the text.
    fake.onCardChange = [this](const std::string& call) {
        if (call.rfind("AWECLEARUSERBANK", 0) == 0)
            fake.slotNames.clear();
    };
    Start();
    // A function, so that the line is read afresh at each check and not kept from before the
    // change.
    auto bankLine = [this] { return window->model().bankCombo.lines().at(1); };

    prompts.files = {"C:\\BANKS\\ONE.AWB"};
    window->menus().Item("mnuFile(1)")->trigger();
    ASSERT_EQ(window->model().bankList.count(), 1);
    EXPECT_EQ(bankLine(), "001 + Bank has uploaded patches") << "the card still holds the entry";

    // "Clear Bank" works on the chosen bank, so bank 1 has to be chosen first.
    window->controller().awe32().ChooseBank(1);
    window->RecomputeMenuStates();
    window->menus().Item("poplstAWE(2)")->trigger(); // "Clear Bank"
    // The virtual bank still lists its entry. The mark goes because it depends on what the card
    // holds, not on the list alone.
    EXPECT_EQ(bankLine(), "001") << "an empty bank";
}

TEST_F(MainWindowTest, TheFilterBoxShowsOnlyTheMatchingPresetsAndAddsOnlyThose) {
    home.Write("SBK/GM.SBK", "RIFF");
    fake.presetHeaders["C:\\SBK\\GM.SBK"] = testsupport::SbkBuilder()
                                                .AddPreset("Grand Piano", 0)
                                                .AddPreset("Strings", 48)
                                                .AddPreset("E.Piano", 4)
                                                .AddPreset("Organ", 19)
                                                .PhdrData();
    Start();
    ASSERT_EQ(window->browser().ShowFolder("C:\\SBK"), FolderChange::Shown);
    window->browser().ChooseFile(0);
    SortedListModel& rows = window->browser().instrumentRows();
    auto* list = Find<QListView>("lstInstr");
    auto* filter = Find<QLineEdit>("txtInstrFilter");
    ASSERT_NE(filter, nullptr);
    // Typed key by key as a user would. The text matches inside a name and without regard to case:
    // "pian" finds both "Grand Piano" and "E.Piano".
    QTest::keyClicks(filter, "pian");
    std::vector<std::string> shown;
    // The filter hides rows in the view while the model keeps all four, so the view has to be
    // asked which ones are shown.
    for (int row = 0; row < rows.count(); ++row)
        if (!list->isRowHidden(row))
            shown.push_back(rows.text(row));
    EXPECT_EQ(shown, (std::vector<std::string>{"000 - Grand Piano", "004 - E.Piano"}));

    // Called on the model, which also holds the hidden rows. Two entries added, and not four, show
    // that hidden rows are left out.
    rows.SelectAll(true); // Ctrl+I
    window->RecomputeMenuStates();
    window->menus().Item("poplstInstr(0)")->trigger();
    ASSERT_EQ(window->model().bankList.count(), 2) << "only what can be seen is added";

    filter->clear();
    for (int row = 0; row < rows.count(); ++row)
        EXPECT_FALSE(list->isRowHidden(row)) << rows.text(row);
}

TEST_F(MainWindowTest, TheAuditionBoxShowsItsWholeCaptionBesideTheFilterBoxAlsoInAGrownWindow) {
    Start();
    auto* box = Find<QCheckBox>("chkAudition");
    auto* filter = Find<QLineEdit>("txtInstrFilter");
    auto* list = Find<QListView>("lstInstr");
    ASSERT_NE(box, nullptr);
    // Both sizes are worked out before the loop starts, so the second is the opening size plus 400
    // x 200.
    for (const QSize& size : {window->size(), window->size() + QSize(400, 200)}) {
        window->resize(size);
        EXPECT_EQ(box->text(), "Audition");
        EXPECT_GE(box->width(), box->sizeHint().width()) << "the caption is cut";
        EXPECT_LT(filter->geometry().right(), box->x());
        EXPECT_NEAR(box->geometry().right(), list->geometry().right(), 2) << "the layout rounds each share";
    }
}

struct DropCase {
    std::vector<std::string> files; // below the home folder, drive C:
    std::string expectedCall;       // "" when the drop is ignored
};

// Adds the parameter to the window fixture, so each DropCase runs as a test of its own with a new
// window.
class DropTest : public MainWindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, TheFirstDroppedFileOpensByItsType) {
    Start();
    // An SBK file is loaded into the chosen user bank, so one has to be chosen before the drop.
    // The 2 comes back in the call looked for below.
    window->controller().awe32().ChooseBank(2);
    EXPECT_TRUE(window->QWidget::acceptDrops());
    // Qt hands a drop to the innermost control that takes drops: none may, so the window gets it.
    for (QWidget* control : window->findChildren<QWidget*>())
        EXPECT_FALSE(control->acceptDrops()) << control->objectName().toStdString();
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& file : GetParam().files) {
        home.Write(file, "x");
        urls << QUrl::fromLocalFile(QString::fromStdString((home.root() / file).string()));
    }
    data.setUrls(urls);
    // Qt hands a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the window, without a real drag. sendEvent returns after the event was
    // handled, so the answer can be read at once.
    QCoreApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);

    // What the drop did is read from its effects: a new current file for a bank, a library call
    // for an SBK file. Collecting both shows a drop that opened more than one file.
    std::vector<std::string> opened;
    if (window->model().state.currentBankFile != "new")
        opened.push_back("LoadBank " + window->model().state.currentBankFile);
    // The prefix "AWELOADUSERBANK(2," is 18 characters long, so the path starts at 18. Taking 19
    // off the length also drops the closing bracket.
    for (const std::string& call : fake.calls)
        if (call.rfind("AWELOADUSERBANK(2,", 0) == 0)
            opened.push_back("LoadSbkIntoBank " + call.substr(18, call.size() - 19));
    if (GetParam().expectedCall.empty())
        EXPECT_TRUE(opened.empty());
    else
        EXPECT_EQ(opened, std::vector<std::string>{GetParam().expectedCall});
}

// In the first case two files are dropped and just the bank is opened. The last two cases are
// ignored: a WAV file, and a bank whose type is in lower case, so the type is compared with regard
// to case.
INSTANTIATE_TEST_SUITE_P(
    ByType, DropTest,
    ::testing::Values(DropCase{{"BANKS/ROCK.AWB", "SBK/PIANO.SBK"}, "LoadBank C:\\BANKS\\ROCK.AWB"},
                      DropCase{{"SBK/PIANO.SBK"}, "LoadSbkIntoBank C:\\SBK\\PIANO.SBK"},
                      DropCase{{"WAVE/DRUM.WAV"}, ""}, DropCase{{"banks/rock.awb"}, ""}));

TEST_F(MainWindowTest, MessagesPostedFromAnotherThreadAreHandledInTheWindow) {
    Start();
    // The key whose colour is checked at the end belongs to the keyboard window, so that has to be
    // open before the message arrives.
    window->keyboard().OpenKeyboard();
    fake.midiIsNoteOn = true;
    fake.midiNote = 60;
    // The velocity sets the shade of the key: 255 * 100 / 127 = 200.8, rounded to 201.
    fake.midiVelocity = 100;
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    // Static, because the message carries nothing but the address: the text has to be there still
    // when the window handles it later.
    static const char bank[] = "C:\\BANKS\\ROCK.AWB"; // the SysEx driver's text
    const platform::WindowHandle handle = window->windowHandle();
    std::thread poster([handle] {
        platform::PostMessage(handle, 6025, 0, 0);
        platform::PostMessage(handle, 6024, 0, reinterpret_cast<intptr_t>(bank));
        platform::PostMessage(handle, 963, 0, 0x643C90);
    });
    // After the join all three messages are posted, so a title that has not changed shows that
    // they are queued, not that the thread was slow.
    poster.join();
    // Queued, not handled in the posting thread.
    const int shownTypes = fake.CallsStartingWith("AWEGETFX");
    EXPECT_EQ(window->windowTitle(), "new - KESTRAVO V 2.49");
    // Handles the three messages in this thread. The count of effect calls was taken before, so
    // the one added here belongs to 6025.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.CallsStartingWith("AWEGETFX"), shownTypes + 1) << "6025 shows the effect types again";
    EXPECT_EQ(window->windowTitle(), "ROCK.AWB - KESTRAVO V 2.49");
    // The decimal form of 0x643C90, whose bytes from the lowest up are the MIDI note-on status 90,
    // note 60 and velocity 100.
    EXPECT_TRUE(fake.Called("AWECHECKMIDIDATA(6569104)"));
    // Note 60 is btKey(0) with the root key C4, held at 100 / 127 of full red.
    EXPECT_EQ(window->keyboardForm()->key(0)->colour(), QColor(201, 0, 0));
}

TEST_F(MainWindowTest, ABankSwitchWaitsForALongOperationAndForADialog) {
    Start();
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    home.Write("BANKS/JAZZ.AWB", "[AWE]\r\nBank=0\r\n");
    static const char rock[] = "C:\\BANKS\\ROCK.AWB";
    static const char jazz[] = "C:\\BANKS\\JAZZ.AWB";
    const platform::WindowHandle handle = window->windowHandle();
    {
        // Keeps the window busy until the block ends; its destructor ends the operation.
        StatusScope upload(window->model().status, "Initate Upload");
        platform::PostMessage(handle, 6024, 0, reinterpret_cast<intptr_t>(rock));
        // Without this the title could be unchanged simply because the message had not been
        // handled yet. Here it has been, and the switch was put off.
        ASSERT_TRUE(EarlierMessagesHandled());
        EXPECT_EQ(window->windowTitle(), "new - KESTRAVO V 2.49") << "not during the operation";
    }
    // Nothing is posted again: the switch put off above has to follow by itself once the operation
    // is over. The moment is not fixed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "ROCK.AWB - KESTRAVO V 2.49"; }));

    QDialog dialog(window.get());
    dialog.setModal(true);
    // Shown with show() and not exec(), which would hold the test until the dialog is closed.
    dialog.show();
    platform::PostMessage(handle, 6024, 0, reinterpret_cast<intptr_t>(jazz));
    ASSERT_TRUE(EarlierMessagesHandled());
    EXPECT_EQ(window->windowTitle(), "ROCK.AWB - KESTRAVO V 2.49") << "not while a dialog is open";
    dialog.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "JAZZ.AWB - KESTRAVO V 2.49"; }));
}

TEST_F(MainWindowTest, CopySysExPutsTheBankFilesMessageOnTheDesktopClipboard) {
    Start();
    // A known text, so that a copy which leaves the clipboard alone can be told from one that
    // fills it.
    QGuiApplication::clipboard()->setText("before");
    window->menus().Item("poplstBank(7)")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "F0 41 57 45 6E 65 77 F7") << "the new bank's text";

    // The name contains two bytes above 7F. Data bytes of a SysEx message have seven bits, so such
    // a name cannot be sent: the user gets a message and the clipboard keeps its text.
    window->model().state.currentBankFile = "C:\\M\xC3\x9CSIK.AWB";
    QGuiApplication::clipboard()->setText("before");
    window->menus().Item("poplstBank(7)")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kSysExNeedsAscii});
}

TEST_F(MainWindowTest, DeactivationClosesMidiUnlessKeptActive) {
    const struct {
        bool keepMidi;
        const char* whileInactive;
    } cases[] = {{false, "Midi Off"}, {true, "Midi On"}};
    Start();
    auto* midi = Find<QLabel>("panStatus(1)");
    for (const auto& c : cases) {
        // A click toggles the box, so it is clicked just when its state differs from the one the
        // case asks for.
        if (Find<QCheckBox>("chkKeepMidi")->isChecked() != c.keepMidi)
            QTest::mouseClick(Find<QCheckBox>("chkKeepMidi"), Qt::LeftButton);
        // The signal is sent by hand, which stands for the user changing to another program and,
        // below, coming back.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(midi->text(), c.whileInactive) << c.keepMidi;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(midi->text(), "Midi On") << c.keepMidi;
    }
}

TEST_F(MainWindowTest, CloseCanBeCancelledWhenTheBankChanged) {
    Start();
    window->controller().bankChanges().MarkChanged();
    // The answers are used in order: the first close is cancelled and leaves the window open, the
    // second gives up the changes and closes it.
    prompts.yesNoCancel = {Answer::Cancel, Answer::No};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // The settings are written on the way out, even though the changed bank was not saved.
    EXPECT_NE(home.Read("KESTRAVO/KESTRAVO.INI").find("[Window]"), std::string::npos);
}

} // namespace
} // namespace kestravo::ui::testing
