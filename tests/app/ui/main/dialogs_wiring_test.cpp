// The dialogs of the menus, opened through the main window as the user opens them: the about box
// from the Help menu, the SBK information from the browser's file popup, the patch list from the
// File menu.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/main_menus.h"
#include "tests/app/ui/main/ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <functional>

namespace kestravo::ui::testing {
namespace {

// The library functions are plain function pointers and cannot carry the fixture, so they reach
// its call list through this pointer. SetUp sets it and TearDown clears it.
std::vector<std::string>* libraryCalls = nullptr;

void Note(const std::string& call) {
    // Calls that come after TearDown has cleared the pointer are dropped, so none is written to a
    // fixture that is being taken down.
    if (libraryCalls != nullptr)
        libraryCalls->push_back(call);
}

uint32_t Play(const char* file) {
    Note(std::string("AWEPLAYMIDI ") + file);
    // The about box has to hand this number back when it stops the music, which the test sees as
    // "AWESTOPMIDI 3".
    return 3;
}

uint32_t Stop(uint16_t device) {
    Note("AWESTOPMIDI " + std::to_string(device));
    return 0;
}

// Every INFO sub-chunk holds its own id in lower case.
uint32_t Info(const char* file, const char* id, uint8_t* buffer, uint32_t capacity) {
    Note(std::string("AWEGETSBKINFO ") + file + " " + id);
    std::string text = std::string(id) + " text";
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // One byte more than the text takes the closing zero along: "inam text" copies 10 bytes. The
    // capacity limits the copy, so a smaller buffer is not overrun.
    std::memcpy(buffer, text.c_str(), std::min<size_t>(text.size() + 1, capacity));
    return 0;
}

int32_t Instrument(int16_t bank, int16_t instrument, char* name, uint16_t) {
    // Just number 2 has a name. For other numbers the buffer stays as it came, which lets the
    // export test see that unnamed instruments are left out.
    if (instrument == 2)
        std::strcpy(name, ("Bank " + std::to_string(bank) + " Flute").c_str());
    return 0;
}

class DialogsWiringTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        libraryCalls = &calls;
        // Put into the table before the test calls Start(), so the window finds these functions
        // from its first call on.
        api.AWEPLAYMIDI = Play;
        api.AWESTOPMIDI = Stop;
        api.AWEGETSBKINFO = Info;
        api.AWEGETUSERINSTRUMENT = Instrument;
    }
    void TearDown() override {
        libraryCalls = nullptr;
        MainWindowTest::TearDown();
    }

    // Triggers a menu item and hands the modal window it opens to `inspect`, which closes it.
    void WithModal(const char* item, const std::function<void(QWidget*)>& inspect) {
        bool seen = false;
        // trigger() comes back only after the modal window has closed, so the inspection has to
        // run from a timer inside that window's own event loop. An inspect that leaves the window
        // open would keep the test waiting.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !seen) {
                // Set before the call, because inspect may process events and so let the timer
                // fire again.
                seen = true;
                inspect(modal);
            }
        });
        poll.start(10);
        window->menus().Item(item)->trigger();
        EXPECT_TRUE(seen) << item << " opened no modal window";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << item;
    }

    std::vector<std::string> calls;
};

TEST_F(DialogsWiringTest, TheHelpMenuOpensTheAboutBoxWhichPlaysTheMusicUntilItIsClosed) {
    Start();
    // Drops the calls made by the start, so that AWEMIDI(0) below can come from the about box
    // alone.
    fake.calls.clear();
    WithModal("mnuHelp(3)", [&](QWidget* box) {
        EXPECT_EQ(box->objectName(), "frmOrvelaAbout");
        EXPECT_EQ(box->windowTitle(), "About KESTRAVO Application");
        EXPECT_EQ(box->parentWidget(), window.get());
        EXPECT_EQ(box->findChild<QLabel*>("pCopyright(1)")->text(), "Version 2.49");
        EXPECT_TRUE(box->findChild<QCheckBox*>("chkPlayMusic")->isChecked());
        EXPECT_TRUE(fake.Called("AWEMIDI(0)"));
        EXPECT_EQ(calls,
                  std::vector<std::string>{"AWEPLAYMIDI " + window->model().state.files.applicationDirectory +
                                           "\\KESTRAVO.MID"});
        QTest::mouseClick(box->findChild<QPushButton*>("btOK"), Qt::LeftButton);
    });
    EXPECT_EQ(calls.back(), "AWESTOPMIDI 3");
    // The checked box is stored as -1.
    EXPECT_NE(home.Read("KESTRAVO/KESTRAVO.INI").find("PlayMusic=-1"), std::string::npos);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DialogsWiringTest, DisplayFileInfoShowsTheSelectedFilesTextsTopToBottom) {
    home.Write("SOUNDS/PIANO.SBK", "");
    Start();
    ASSERT_EQ(window->browser().ShowFolder("C:\\SOUNDS"), FolderChange::Shown);
    window->browser().ChooseFile(0);
    WithModal("poplstSBK(0)", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "frmSBKInfo");
        EXPECT_EQ(dialog->windowTitle(), "SBK Info");
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        // Label, box text and the box's place from top to bottom.
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 0; i < 6; ++i) {
            const QString name = QString("txtInfo(%1)").arg(i);
            // Looked up as QWidget because some boxes are a QLineEdit and others a QPlainTextEdit;
            // the cast below tells them apart.
            QWidget* box = dialog->findChild<QWidget*>(name);
            ASSERT_NE(box, nullptr) << name.toStdString();
            auto* line = qobject_cast<QLineEdit*>(box);
            const QString text = line ? line->text() : qobject_cast<QPlainTextEdit*>(box)->toPlainText();
            const QString label = dialog->findChild<QLabel*>(QString("lblInfo(%1)").arg(i))->text();
            shown.emplace_back(box->y(), (label + " " + text).toStdString());
        }
        // Pairs sort by their first part, the y position, so the texts end up in the order seen on
        // screen, whatever the numbers of the boxes.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& [y, text] : shown)
            texts.push_back(text);
        EXPECT_EQ(texts,
                  (std::vector<std::string>{"Name: inam text", "Product: iprd text", "Date: icrd text",
                                            "Autor: ieng text", "Copyright: icop text", "Info: icmt text"}));
        auto* ok = dialog->findChild<QPushButton*>("Command1");
        EXPECT_TRUE(ok->isDefault());
        // The button starts less than 5 pixels below the top of the first box, or higher.
        EXPECT_LT(ok->y(), shown.front().first + 5);
        // Sent to the dialog and not to the button: it closes because Command1 is the default
        // button.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // One call for each of the six texts; the first and the last id fix both ends of the order.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "AWEGETSBKINFO C:\\SOUNDS\\PIANO.SBK INAM");
    EXPECT_EQ(calls[5], "AWEGETSBKINFO C:\\SOUNDS\\PIANO.SBK ICMT");
    // The status messages shown while reading have all been taken back.
    EXPECT_EQ(window->model().status.depth(), 0);
}

TEST_F(DialogsWiringTest, ExportPatchlistWritesTheBankSelectedInTheBankPanel) {
    Start();
    std::vector<std::string> lines;
    // One line for each bank from 0 to 127, so that the line number equals the bank number and
    // select(3) means bank 3.
    for (int bank = 0; bank < 128; ++bank)
        lines.push_back(std::to_string(bank));
    window->model().bankCombo.setLines(lines);
    window->model().bankCombo.select(3);
    prompts.files = {"C:\\CAKE.INS"};
    window->menus().Item("mnuFile(5)")->trigger();
    const std::string text = home.Read("CAKE.INS");
    // Number 2 follows the heading directly, so the unnamed 0 and 1 took no line.
    EXPECT_NE(text.find("\r\n[new Bank 3]\r\n2=Bank 3 Flute\r\n"), std::string::npos) << text;
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DialogsWiringTest, FileDialogsStartInTheFolderOfTheBankElseTheDefaultPath) {
    Start();
    window->model().bankList.Add(BankEntry::Make(0, 1, "C:\\SOUNDS\\PIANO.SBK", "Piano", 0).text());
    window->model().defaultPaths[1] = "C:\\AWB\\";
    const char* items[] = {"mnuFile(1)", "mnuFile(3)", "mnuFile(5)", kExportSf2Item};
    const struct {
        const char* bankFile;
        const char* folder;
    } cases[] = {{"C:\\BANKS\\ROCK.AWB", "C:\\BANKS\\"}, {"new", "C:\\AWB\\"}};
    for (const auto& c : cases) {
        window->model().state.currentBankFile = c.bankFile;
        for (const char* item : items) {
            prompts.openRequests.clear();
            prompts.saveRequests.clear();
            // An empty answer stands for a cancelled dialog: nothing is loaded or saved, and the
            // next item meets the same state.
            prompts.files = {std::nullopt};
            window->menus().Item(item)->trigger();
            // Load items ask through openRequests and save items through saveRequests. Both were
            // cleared above, so the filled one belongs to this item.
            const auto& requests = prompts.openRequests.empty() ? prompts.saveRequests : prompts.openRequests;
            ASSERT_EQ(requests.size(), 1u) << item;
            EXPECT_EQ(requests[0].initialFolder, c.folder) << item << " with " << c.bankFile;
        }
    }
}

} // namespace
} // namespace kestravo::ui::testing
