// The about box and the patch-list export in the program as the user starts it, with the real
// TALMIRON, the simulated card and the shipped data: the demo music plays through the sequencer while
// the box is open, and the patch list names what the card holds in the selected bank.
#include "app/export/patch_list/patch_list.h"
#include "app/ui/about/qt/about_box.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The save dialog answers with the given file; everything else as the unattended prompts answer.
class SavingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    // A DOS path, set by a test before it triggers the menu item, because the dialog is answered
    // while the item runs.
    std::string saveAs;
    // Keeps each message the program shows, so that a test can demand that none came up.
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::optional<std::string> ChooseFileToSave(const kestravo::FileDialogRequest&) override {
        return saveAs;
    }
};

// A file that cannot be opened reads as an empty string, so the comparison in the test fails
// instead of the read. Binary mode keeps each \r\n as written.
std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The home has to be ready before the session is constructed. An empty string means
        // success, anything else is the error text.
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
        session = std::make_unique<kestravo::ui::ProgramSession>(prompts);
        ASSERT_TRUE(session->ok()) << session->error();
        ASSERT_TRUE(session->Start({}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session->window(), 10000));
    }

    // The order of these members matters: the session is destroyed first, while the prompts it
    // refers to and the home folder still exist.
    QTemporaryDir home;
    SavingPrompts prompts;
    std::unique_ptr<kestravo::ui::ProgramSession> session;
};

TEST_F(ProgramDialogs, TheAboutBoxPlaysTheShippedMusicUntilItIsClosed) {
    kestravo::ui::MainWindow& window = session->window();
    // Stays below zero if the timer never reaches the box, so the check after the menu item fails
    // in that case too.
    int handle = -2;
    // Armed before the menu item is triggered, because trigger() returns only when the modal box
    // is closed; the box's own event loop runs this callback. A failed ASSERT in here leaves the
    // lambda, not the test.
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<kestravo::ui::AboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        handle = box->music().handle();
        QTest::mouseClick(box->findChild<QPushButton*>("btOK"), Qt::LeftButton);
    });
    window.menus().Item("mnuHelp(3)")->trigger();

    EXPECT_GE(handle, 0) << "KESTRAVO.MID did not play";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NE(ReadFile(QDir(home.path()).filePath("KESTRAVO/KESTRAVO.INI")).find("PlayMusic=-1"),
              std::string::npos);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
}

TEST_F(ProgramDialogs, ThePatchListNamesTheInstrumentsTheCardHoldsInTheSelectedBank) {
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath("SOUNDS"));
    // The first name carries trailing blanks, which the exported line "0=Grand Piano" must not
    // have.
    testsupport::SbkBuilder()
        .AddPreset("Grand Piano  ", 0, 0, 100)
        .AddPreset("Bright Piano", 1, 0, 100)
        .AddPreset("Choir", 7, 0, 100)
        .WriteTo(root.filePath("SOUNDS/PIANO.SBK").toStdString());
    kestravo::ui::MainWindow& window = session->window();
    kestravo::Awe32Panel& banks = window.controller().awe32();
    // Bank 2 is selected before loading, and the export takes the selected bank: hence the heading
    // "[new Bank 2]". C:\SOUNDS is the SOUNDS folder made above in the home.
    banks.ChooseBank(2);
    banks.LoadSbkIntoBank("C:\\SOUNDS\\PIANO.SBK");

    prompts.saveAs = "C:\\CAKE.INS";
    window.menus().Item("mnuFile(5)")->trigger();

    // The whole file is compared, line ends included. Programs 2 to 6 hold nothing and get no
    // line, so 7 follows 1.
    EXPECT_EQ(ReadFile(root.filePath("CAKE.INS")),
              "; From KESTRAVO generated Patchlist\r\n\r\n; Date: " + kestravo::TodayShortDate() +
                  "\r\n\r\n; --------------------------------------------"
                  "\r\n\r\n.Patch Names\r\n\r\n[new Bank 2]\r\n"
                  "0=Grand Piano\r\n1=Bright Piano\r\n7=Choir\r\n");
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
}

} // namespace
