// The sound-file browser in the main window: browsing folders, choosing SBK, WAV and AWB files, the
// folder and file popups, the double clicks and the keys that reach it.
#include "app/ui/main/qt/main_menus.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QMenu>

namespace kestravo::ui::testing {
namespace {

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// A list view has no items of its own, so the texts are read from the first column of its model.
QStringList Texts(const QListView* view) {
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, 0).data().toString();
    return texts;
}

// The rows are walked from top to bottom, so the result is in row order, whatever order they were
// selected in.
QStringList SelectedTexts(const QListView* view) {
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->selectionModel()->isSelected(view->model()->index(row, 0)))
            texts << view->model()->index(row, 0).data().toString();
    return texts;
}

// A click, then the double click, as a list sees a double click.
void DoubleClick(QWidget* viewport, QPoint where) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, where);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, where);
}

// The point is in the viewport's coordinates, so clicks must be sent to viewport() and not to the
// view itself.
QPoint RowCentre(QAbstractItemView* view, int row) {
    return view->visualRect(view->model()->index(row, 0)).center();
}

// C:\Sounds holds an SBK, a WAV and an AWB file and a folder of its own; the fake TALMIRON knows the
// SBK file's presets and the modes the WAV file accepts.
class BrowserWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Empty files are enough for the SBK and WAV entries: the browser needs them to exist,
        // while their contents come from the fake below, by full path.
        home.Write("Sounds/Synth.SBK", "");
        home.Write("Sounds/drums.wav", "");
        // The entry's path is in capitals although the file is Synth.SBK, so finding it must not
        // depend on case.
        home.Write("Sounds/Rock.awb",
                   "[Instrument-List]\nInstrument1=004:002 - C:\\SOUNDS\\SYNTH.SBK/Lead [004]\n");
        // This file matches none of the browser's patterns and must not appear in its list.
        home.Write("Sounds/notes.txt", "");
        home.Write("Sounds/Extra/Organ.sbk", "");
        // The presets are added out of order, 88, 0, 4, so that a list in preset order shows they
        // were sorted.
        fake.presetHeaders["C:\\Sounds\\Synth.SBK"] = testsupport::SbkBuilder()
                                                          .AddPreset("Pad", 88)
                                                          .AddPreset("Piano", 0)
                                                          .AddPreset("Lead", 4)
                                                          .PhdrData();
        fake.wavModes["C:\\Sounds\\drums.wav"] = {1, 5, 9};
        // Each test calls Start itself, after this, so it can still replace the settings or add
        // files before the window opens.
        home.Write("KESTRAVO/KESTRAVO.INI", "[Settings]\nDefaultPath=C:\\SOUNDS\\\n");
    }

    void ChooseFile(const QString& name) {
        auto* files = Find<QListWidget>("lstSbk");
        const auto found = files->findItems(name, Qt::MatchExactly);
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on without the file chosen.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
    }

    QListView* Instruments() const { return Find<QListView>("lstInstr"); }
};

TEST_F(BrowserWindowTest, StartsInTheSbkDefaultPathAndOpensFoldersByDoubleClick) {
    Start();
    auto* folders = Find<QListWidget>("lstDir");
    // The list holds the root, the way down to the current folder and then its subfolders. The
    // current folder is therefore row 1 here, and Extra is row 2.
    EXPECT_EQ(Texts(folders), (QStringList{"C:\\", "Sounds", "Extra"}));
    EXPECT_EQ(folders->currentRow(), 1);
    EXPECT_EQ(Texts(Find<QListWidget>("lstSbk")), (QStringList{"drums.wav", "Rock.awb", "Synth.SBK"}))
        << "the three patterns, without case";

    DoubleClick(folders->viewport(), folders->visualItemRect(folders->item(2)).center());
    // Events posted by the double click are handled before the folder is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds\\Extra");
    EXPECT_EQ(Texts(Find<QListWidget>("lstSbk")), QStringList{"Organ.sbk"});
    DoubleClick(folders->viewport(), folders->visualItemRect(folders->item(0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->browser().folder(), "C:\\");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(BrowserWindowTest, ChoosingAnSbkWavOrAwbFileShowsItsInstruments) {
    Start();
    ChooseFile("Synth.SBK");
    // Rows start with the preset number in three digits and are sorted by it.
    EXPECT_EQ(Texts(Instruments()), (QStringList{"000 - Piano", "004 - Lead", "088 - Pad"}));
    ChooseFile("drums.wav");
    EXPECT_EQ(Texts(Instruments()),
              (QStringList{"001 - 44 KHz - Mono", "005 - 22 KHz - Mono", "009 - 11 KHz - Mono"}));
    ChooseFile("Rock.awb");
    // The AWB entry is listed by its preset number and name; its bank, 002, is not shown.
    EXPECT_EQ(Texts(Instruments()), QStringList{"004 - Lead"});

    // The keyboard moves through the files as the mouse does.
    auto* files = Find<QListWidget>("lstSbk");
    files->setFocus();
    // The current file is Rock.awb and the order is drums, Rock, Synth, so Up goes to drums.wav,
    // whose three modes are then listed.
    QTest::keyClick(files, Qt::Key_Up);
    EXPECT_EQ(window->browser().CurrentFile(), "C:\\Sounds\\drums.wav");
    EXPECT_EQ(Instruments()->model()->rowCount(), 3);
}

TEST_F(BrowserWindowTest, CtrlISelectsAllInstrumentRowsOrNone) {
    Start();
    ChooseFile("Synth.SBK");
    // The focus is put on another list to show that the key works without the instrument list
    // having it.
    QWidget* elsewhere = Find<QListView>("lstBank");
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(SelectedTexts(Instruments()).size(), 3);
    EXPECT_EQ(window->browser().ChosenInstruments().rows.size(), 3u);
    // All rows are selected by now, so the same key clears them.
    QTest::keyClick(elsewhere, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(SelectedTexts(Instruments()).isEmpty());
}

TEST_F(BrowserWindowTest, TheInstrumentPopupAddsTheChosenRows) {
    Start();
    ChooseFile("Synth.SBK");
    // Selecting through the model leaves out the mouse, whose click would replace the first choice
    // with the second. Rows 1 and 2 are Lead and Pad.
    Instruments()->selectionModel()->select(Instruments()->model()->index(1, 0), QItemSelectionModel::Select);
    Instruments()->selectionModel()->select(Instruments()->model()->index(2, 0), QItemSelectionModel::Select);
    window->menus().Item("poplstInstr(1)")->trigger();
    BankListModel& entries = window->model().bankList;
    ASSERT_EQ(entries.count(), 2);
    // Added this way, the presets keep their own numbers, 004 and 088, in bank 000.
    EXPECT_EQ(entries.text(0), "004:000 - C:\\Sounds\\Synth.SBK/Lead [004]");
    EXPECT_EQ(entries.text(1), "088:000 - C:\\Sounds\\Synth.SBK/Pad [088]");
}

TEST_F(BrowserWindowTest, DoubleClickOrEnterAddsOrReplacesOnlyWithACurrentEntry) {
    Start();
    ChooseFile("Synth.SBK");
    BankListModel& entries = window->model().bankList;
    // The bank is still empty, so neither the double click nor Enter has a current entry to work
    // with, and nothing is added.
    DoubleClick(Instruments()->viewport(), RowCentre(Instruments(), 1));
    QTest::keyClick(Instruments(), Qt::Key_Return);
    EXPECT_TRUE(entries.empty()) << "an empty virtual bank: the popup adds entries then";

    window->menus().Item("poplstInstr(0)")->trigger();
    ASSERT_EQ(entries.count(), 1);
    // Current and selected are separate states. This entry is current but not selected, which
    // makes the double click add a row and not replace one.
    entries.setCurrentIndex(0);
    entries.SelectAll(false);
    DoubleClick(Instruments()->viewport(), RowCentre(Instruments(), 2));
    ASSERT_EQ(entries.count(), 2) << "no entry selected: the row is added";
    // The new entry takes slot 001, after the first one, although Pad's own preset is 088.
    EXPECT_EQ(entries.text(1), "001:000 - C:\\Sounds\\Synth.SBK/Pad [088]");

    entries.SelectAll(false);
    // Now the entry is selected as well as current, so the next choice replaces it.
    entries.setSelected(1, true);
    entries.setCurrentIndex(1);
    QTest::mouseClick(Instruments()->viewport(), Qt::LeftButton, {}, RowCentre(Instruments(), 0));
    // Enter is sent to the bank list, while the instrument comes from the row clicked just before.
    // The entry keeps its slot, 001:000, and changes its source from Pad to Piano.
    QTest::keyClick(Find<QListView>("lstBank"), Qt::Key_Return);
    EXPECT_EQ(entries.text(1), "001:000 - C:\\Sounds\\Synth.SBK/Piano [000]")
        << "Enter replaces the selected entry";
}

TEST_F(BrowserWindowTest, DoubleClickOnAnEntryShowsWhereItComesFrom) {
    Start();
    // The browser starts in another folder, so reaching C:\Sounds proves that the double click
    // moved it.
    window->browser().ShowFolder("C:\\SOUNDS\\EXTRA");
    BankListModel& bank = window->model().bankList;
    bank.Add("004:002 - C:\\SOUNDS\\SYNTH.SBK/Lead [004]");
    // No such folder exists, which the second double click relies on.
    bank.Add("009:002 - C:\\GONE\\OLD.SBK/Old [009]");
    auto* list = Find<QListView>("lstBank");
    DoubleClick(list->viewport(), RowCentre(list, 0));
    // The click chose the entry: the keyboard plays its slot.
    EXPECT_EQ(window->keyboard().keyboardProgram(), 4);
    EXPECT_EQ(window->keyboard().keyboardBank(), 2);
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds");
    EXPECT_EQ(Find<QListWidget>("lstSbk")->currentItem()->text(), "Synth.SBK");
    EXPECT_EQ(SelectedTexts(Instruments()), QStringList{"004 - Lead"});
    // Lead is row 1, after Piano and before Pad. It must be the current row as well as the
    // selected one.
    EXPECT_EQ(Instruments()->currentIndex().row(), 1);

    DoubleClick(list->viewport(), RowCentre(list, 1));
    // The message names the folder and not the file, and the browser stays where it was.
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"The folder C:\\GONE\\ does not exist !"});
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds");
    // The failed search leaves no message behind on the status stack.
    EXPECT_EQ(window->model().status.depth(), 0);
}

TEST_F(BrowserWindowTest, FolderPopupGoesToTheDefaultPathsAndTheDrives) {
    // The file maps drive letters to real folders: C: is the temporary home, D: is the folder also
    // reached as C:\Sounds\Extra, and Z: is left empty.
    home.Write("windows/DRIVES.INI", "[Drives]\nC=" + home.root().string() +
                                         "\nD=" + (home.root() / "Sounds/Extra").string() + "\nZ=\n");
    Start();
    // Changing the path after Start shows that the popup reads the model when an item is chosen,
    // not the settings loaded earlier.
    window->model().defaultPaths[1] = "C:\\SOUNDS\\EXTRA\\";
    QMenu* menu = nullptr;
    {
        auto* folders = Find<QListWidget>("lstDir");
        // The popup is opened with a right press and release on the list, as a user would open it.
        QTest::mousePress(folders->viewport(), Qt::RightButton, {}, {5, 5});
        QTest::mouseRelease(folders->viewport(), Qt::RightButton, {}, {5, 5});
        menu = window->menus().Menu("popLstDirMain");
    }
    ASSERT_TRUE(menu && menu->isVisible());
    MainMenus& menus = window->menus();
    // The drives start at item 3, after the default paths. Z: has no folder, so item 5 stays
    // hidden.
    EXPECT_EQ(menus.Item("poplstDir(3)")->text(), "&C:");
    EXPECT_EQ(menus.Item("poplstDir(4)")->text(), "&D:");
    EXPECT_TRUE(menus.Item("poplstDir(4)")->isVisible());
    EXPECT_FALSE(menus.Item("poplstDir(5)")->isVisible());
    menu->hide();

    menus.Item("poplstDir(1)")->trigger();
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds\\Extra");
    menus.Item("poplstDir(4)")->trigger();
    EXPECT_EQ(window->browser().folder(), "D:\\");
    // C: was left in Sounds\Extra when the browser went to D:, and going back returns there and
    // not to the root.
    menus.Item("poplstDir(3)")->trigger();
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds\\Extra") << "C:'s own current folder";
    menus.Item("poplstDir(0)")->trigger();
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds");

    // A default path that does not exist brings up a message, and the browser keeps the folder it
    // had.
    window->model().defaultPaths[0] = "C:\\NOWHERE\\";
    menus.Item("poplstDir(0)")->trigger();
    EXPECT_EQ(window->browser().folder(), "C:\\Sounds");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"The folder C:\\NOWHERE\\ does not exist !"});
}

TEST_F(BrowserWindowTest, FilePopupActsOnTheCurrentFile) {
    Start();
    ChooseFile("Synth.SBK");
    // The bank selected here is the first argument of the load call checked below.
    window->model().bankCombo.select(3);
    window->menus().Item("poplstSBK(2)")->trigger();
    EXPECT_TRUE(fake.Called("AWELOADUSERBANK(3,C:\\Sounds\\Synth.SBK)")) << "into the selected user bank";
    EXPECT_TRUE(prompts.shown.empty());

    // The editor of the file's type, started without a shell, the file its own argument.
    window->model().state.wavEditor = "/bin/true";
    window->model().state.sbkEditor = "/nonexistent/editor";
    prompts.shown.clear();
    ChooseFile("drums.wav");
    window->menus().Item("poplstSBK(1)")->trigger();
    EXPECT_TRUE(prompts.shown.empty());
    ChooseFile("Synth.SBK");
    window->menus().Item("poplstSBK(1)")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so 0 means the message
    // begins with this text. What follows the editor's name is not compared.
    EXPECT_EQ(prompts.shown[0].rfind("Could not start that application !\n/nonexistent/editor ", 0), 0u)
        << "the command tried follows: " << prompts.shown[0];
}

TEST_F(BrowserWindowTest, AnIllegalDefaultPathStartsTheBrowserAtTheRoot) {
    // This replaces the settings written by SetUp and has to happen before Start, which reads
    // them.
    home.Write("KESTRAVO/KESTRAVO.INI", "[Settings]\nDefaultPath=Q:\\SOUNDS\\\n");
    Start();
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Illegal default Path !"});
    EXPECT_EQ(window->browser().folder(), "C:\\");
    // The stored default is corrected along with the folder shown, so it no longer names the path
    // that was refused.
    EXPECT_EQ(window->model().defaultPaths[0], "C:\\");
}

} // namespace
} // namespace kestravo::ui::testing
