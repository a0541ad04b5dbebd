// The small dialogs on screen: "Bank Index" and "Instrument Index" opened from the virtual bank popup,
// and "Update reference to SBK-file" searching while the window stays alive.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/qt/caption_width.h"
#include "app/ui/dialogs/qt/index_dialogs.h"
#include "app/ui/dialogs/qt/reference_search_window.h"
#include "app/ui/main/qt/main_menus.h"
#include "platform/messages.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/wait_until_events.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace kestravo::ui::testing {
namespace {

// A closed dialog can stay among the top-level widgets until it is deleted, so only visible ones
// count. The first match by name ends the search, and the cast gives null if it is of another
// type.
template <typename Window> Window* OpenTopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<Window*>(widget);
    return nullptr;
}

using kestravo::ui::CaptionWidth;

class IndexDialogTest : public MainWindowTest {
protected:
    // Two entries; the second is current and selected with the first.
    void StartWithEntries() {
        Start();
        BankListModel& bank = window->model().bankList;
        bank.Add("010:001 - C:\\SBK\\A.SBK/Piano [000]");
        bank.Add("011:005 - C:\\SBK\\A.SBK/Organ [001]");
        // The selection and the current entry differ: both entries are selected, the second is
        // current. That tells the Instrument Index, which takes the current entry, from the Bank
        // Index, which takes the selection.
        bank.setSelected(0, true);
        bank.setSelected(1, true);
        bank.setCurrentIndex(1);
    }

    QDialog* Open(const char* item, const char* name) {
        // trigger() returns while the dialog is still open, which lets the test fill it in
        // afterwards. The result is null if no dialog came up, so callers assert it first.
        window->menus().Item(item)->trigger();
        return OpenTopLevel<QDialog>(name);
    }
};

TEST_F(IndexDialogTest, InstrumentIndexShowsThePatchIndexAndHandsOverTheTypedValue) {
    StartWithEntries();
    QDialog* dialog = Open("poplstBank(3)", "dlgSetIndex");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Instrument Index");
    // 990 twips at 15 to the pixel make 66; the widths 198 and 169 come from 2970 and 2535 the
    // same way.
    EXPECT_EQ(dialog->height(), 66) << "990 twips";
    // 2970 twips wide, or wider where the caption needs it: the title bar never cuts it.
    EXPECT_GE(dialog->width(), 198);
    EXPECT_GE(dialog->width(), CaptionWidth(dialog));
    auto* field = dialog->findChild<QLineEdit*>("nIndex");
    EXPECT_EQ(field->text(), "11") << "the current entry's patch index, without leading zeros";
    EXPECT_EQ(field->selectedText(), "11");
    EXPECT_EQ(window->model().bankList.selectedIndexes(), std::vector<int>{1})
        << "reduced to the current entry";
    // The main window is blocked by disabling its central widget and its menu bar, so whatever
    // closes the dialog has to enable them again.
    EXPECT_FALSE(window->centralWidget()->isEnabled());
    EXPECT_FALSE(window->menuBar()->isEnabled());

    // The leading blank is skipped and reading stops at the second one: 12.5 is read and rounded
    // up to 13, written with three digits as 013.
    field->setText(" 12.5 apples");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->model().bankList.text(1), "013:005 - C:\\SBK\\A.SBK/Organ [001]");
    EXPECT_TRUE(window->controller().bankChanges().changed());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenTopLevel<QDialog>("dlgSetIndex"), nullptr);
}

TEST_F(IndexDialogTest, BankIndexActsOnTheSelectionAndItsValueIsLimited) {
    StartWithEntries();
    // 200 is cut to the limit 127, text that begins with no number gives 0, and " 12x" gives its
    // leading 12.
    const struct {
        const char* typed;
        const char* bank;
    } cases[] = {{"200", "127"}, {"abc", "000"}, {" 12x", "012"}};
    for (const auto& c : cases) {
        QDialog* dialog = Open("poplstBank(4)", "DlgSetBank");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Bank Index");
        EXPECT_EQ(dialog->height(), 66) << "990 twips";
        EXPECT_GE(dialog->width(), std::max(169, CaptionWidth(dialog))) << "2535 twips, or the caption's width";
        auto* field = dialog->findChild<QLineEdit*>("nBank");
        // The expected text is read from the entry anew in each round, as the bank is 5 at first
        // and then what the round before left: 127, then 0.
        EXPECT_EQ(field->text(), QString::number(BankEntry(window->model().bankList.text(1)).bank()));
        EXPECT_EQ(window->model().bankList.selectedCount(), 2) << "the selection stays";
        field->setText(c.typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>("btOK"), Qt::LeftButton);
        for (int entry = 0; entry < 2; ++entry)
            EXPECT_EQ(window->model().bankList.text(entry).substr(4, 3), c.bank) << c.typed;
        EXPECT_TRUE(window->centralWidget()->isEnabled());
        QCoreApplication::processEvents();
    }
}

TEST_F(IndexDialogTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    StartWithEntries();
    const std::function<void(QDialog*)> closings[] = {
        [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("btCancel"), Qt::LeftButton); },
        [](QDialog* d) { QTest::keyClick(d->findChild<QLineEdit*>(), Qt::Key_Escape); },
        [](QDialog* d) { d->close(); },
    };
    for (const auto& close : closings) {
        QDialog* dialog = Open("poplstBank(4)", "DlgSetBank");
        ASSERT_NE(dialog, nullptr);
        // 99 differs from both stored banks, so a closing that took it over would show in the
        // texts below.
        dialog->findChild<QLineEdit*>()->setText("99");
        close(dialog);
        EXPECT_TRUE(window->centralWidget()->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(OpenTopLevel<QDialog>("DlgSetBank"), nullptr);
    }
    EXPECT_EQ(window->model().bankList.text(0), "010:001 - C:\\SBK\\A.SBK/Piano [000]");
    EXPECT_EQ(window->model().bankList.text(1), "011:005 - C:\\SBK\\A.SBK/Organ [001]");
    EXPECT_FALSE(window->controller().bankChanges().changed());
}

TEST_F(IndexDialogTest, ABankSwitchWaitsUntilTheDialogIsClosed) {
    StartWithEntries();
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    // The message carries just the address and is handled after PostMessage has returned, so the
    // text is static to outlive that.
    static const char rock[] = "C:\\BANKS\\ROCK.AWB";
    window->controller().bankChanges().MarkSaved();
    QDialog* dialog = Open("poplstBank(4)", "DlgSetBank");
    ASSERT_NE(dialog, nullptr);
    platform::PostMessage(window->windowHandle(), 6024, 0, reinterpret_cast<intptr_t>(rock));
    // Once the earlier messages are through, the unchanged title shows that the switch is held
    // back, not merely that its message has not arrived.
    ASSERT_TRUE(EarlierMessagesHandled());
    EXPECT_EQ(window->windowTitle(), "new - KESTRAVO V 2.49") << "not while the dialog is open";
    dialog->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "ROCK.AWB - KESTRAVO V 2.49"; }));
}

TEST_F(IndexDialogTest, TheTabOrderFollowsTheDesign) {
    StartWithEntries();
    QDialog* bank = Open("poplstBank(4)", "DlgSetBank");
    ASSERT_NE(bank, nullptr);
    // The two dialogs differ here: from the field, Tab goes to Cancel in the bank dialog and to OK
    // in the other.
    EXPECT_EQ(bank->findChild<QLineEdit*>()->nextInFocusChain()->objectName(), "btCancel");
    bank->close();
    QDialog* index = Open("poplstBank(3)", "dlgSetIndex");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->findChild<QLineEdit*>()->nextInFocusChain()->objectName(), "btOK");
    EXPECT_TRUE(index->findChild<QPushButton*>("btOK")->isDefault());
    index->close();
}

// The search window over a scripted search that reports a folder and then waits to be cancelled.
TEST_F(MainWindowTest, TheSearchWindowStaysAliveAndTheUserCanCancel) {
    Start();
    std::atomic<bool> searching{false};
    // The scripted search sets searching after it has reported the folder, so the flag never runs
    // ahead of the report. If its wait ends without a cancel it answers NotFound, and the check of
    // the outcome fails.
    QtReferenceSearchWindow search(window->dialogOwner(), [&searching](const std::string&, const std::string&,
                                                                       const FolderShown& shown,
                                                                       const std::atomic<bool>& cancel) {
        shown("C:\\SBK\\DEEP\\FOLDER");
        searching = true;
        testsupport::WaitUntil([&cancel] { return cancel.load(); });
        return SearchResult{cancel ? SearchOutcome::Cancelled : SearchOutcome::NotFound, {}};
    });
    bool sawFolder = false;
    // Search() does not return until the search has ended, so the checks and the click on Cancel
    // are queued beforehand and run from its event loop.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = nullptr;
        testsupport::WaitUntilWithEvents([&] {
            dialog = OpenTopLevel<QDialog>("frmUpdateRef");
            return dialog && searching &&
                   dialog->findChild<QLabel*>("cCurrDir")->text() == "C:\\SBK\\DEEP\\FOLDER";
        });
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Update reference to SBK-file");
        EXPECT_EQ(dialog->findChild<QLabel*>("cFileName")->text(), "PIANO.SBK");
        EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "Searching SBK-File:");
        EXPECT_TRUE(dialog->isModal());
        sawFolder = dialog->findChild<QLabel*>("cCurrDir")->text() == "C:\\SBK\\DEEP\\FOLDER";
        QTest::mouseClick(dialog->findChild<QPushButton*>("btCancel"), Qt::LeftButton);
    });
    const SearchResult result = search.Search("PIANO.SBK", "C:\\SBK\\");
    EXPECT_TRUE(sawFolder) << "the folder being searched shows while the search runs";
    EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
}

TEST_F(MainWindowTest, FindSbkFileSearchesBelowTheSbkDefaultPath) {
    home.Write("Sbk/Library/Piano.sbk", "");
    home.Write("Sbk/Waves/Drums.WAV", "");
    Start();
    window->model().defaultPaths[0] = "C:\\SBK\\";
    SbkFileFinder& finder = window->sbkFileFinder();
    // A path that exists comes back as it was given. For the others the file name is looked for
    // below the default path, and the answer joins the folder as spelled on disk, Library, with
    // the file name as asked for, PIANO.SBK.
    EXPECT_EQ(finder.FindSbkFile("C:\\SBK\\LIBRARY\\PIANO.SBK"), "C:\\SBK\\LIBRARY\\PIANO.SBK");
    EXPECT_EQ(finder.FindSbkFile("D:\\OLD\\PIANO.SBK"), "C:\\SBK\\Library\\PIANO.SBK");
    EXPECT_EQ(finder.FindSbkFile("C:\\MOVED\\drums.wav"), "C:\\SBK\\Waves\\drums.wav");
    EXPECT_TRUE(prompts.shown.empty());
    // A failed search gives an empty string and one message; the empty prompt list above proves
    // that the three found files asked nothing.
    EXPECT_EQ(finder.FindSbkFile("C:\\OLD\\GONE.SBK"), "");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Could not locate the referenced SBK-file !"});
    EXPECT_EQ(window->model().status.depth(), 0);
    EXPECT_TRUE(window->centralWidget()->isEnabled());
}

} // namespace
} // namespace kestravo::ui::testing
