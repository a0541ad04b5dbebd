// The AWE32 bank panel in the program as the user starts it, with the real TALMIRON and the simulated
// card: an SBK file loaded into user bank 2 from the panel's popup menu.
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The open dialog answers with the given file; everything else as the unattended prompts answer.
class OpeningPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::string open;
    std::vector<std::string> shown;
    std::vector<std::string> dialogTitles;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::optional<std::string> ChooseFileToOpen(const kestravo::FileDialogRequest& request) override {
        dialogTitles.push_back(request.title);
        return open;
    }
};

// The used kilobytes at the start of the DRAM line ("1024KB used, ...").
int UsedKb(const QLabel* dram) {
    return dram->text().section("KB used", 0, 0).toInt();
}

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramAwe32, AnSbkFileLoadedIntoUserBank2FromThePanelsMenuIsListedAndTakesItsMemory) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
    ASSERT_TRUE(QDir(home.path()).mkpath("SOUNDS"));
    // 100 KB of sample data: two samples of 25584 words, each followed by its 16 guard words.
    testsupport::SbkBuilder()
        .SetInfo("INAM", "Concert Pianos")
        .AddPreset("Grand Piano", 0, 0, 25584)
        .AddPreset("Bright Piano", 1, 0, 25584)
        .WriteTo(QDir(home.path()).filePath("SOUNDS/PIANO.SBK").toStdString());

    OpeningPrompts prompts;
    prompts.open = "C:\\SOUNDS\\PIANO.SBK";
    kestravo::ui::ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
    kestravo::ui::MainWindow& window = session.window();
    auto* banks = window.findChild<QComboBox*>("cbBank");
    auto* instruments = window.findChild<QListView*>("lstAWE");
    auto* dram = window.findChild<QLabel*>("txtDRAM");
    ASSERT_TRUE(banks && instruments && dram);
    ASSERT_EQ(banks->count(), 128);
    EXPECT_EQ(banks->itemText(2), "002");
    const int usedBefore = UsedKb(dram);

    // Bank 2 with Ctrl+2, then "Load SBK-File" from the popup menu of lstAWE.
    QTest::keyClick(instruments, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(banks->currentIndex(), 2);
    QTest::mouseRelease(instruments->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QMenu* popup = window.menus().Menu("poplstAWEMain");
    ASSERT_TRUE(popup->isVisible());
    QAction* load = window.menus().Item("poplstAWE(3)");
    ASSERT_TRUE(load->isEnabled()) << "a user bank is selected";
    popup->hide();
    load->trigger();

    EXPECT_EQ(prompts.dialogTitles, std::vector<std::string>{"Load SBK-File"});
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_EQ(banks->currentIndex(), 2);
    EXPECT_EQ(banks->itemText(2), "002 + Concert Pianos [C:\\SOUNDS\\PIANO.SBK]");
    const QAbstractItemModel* listed = instruments->model();
    ASSERT_GE(listed->rowCount(), 2);
    EXPECT_EQ(listed->index(0, 0).data().toString(), "000 - Grand Piano");
    EXPECT_EQ(listed->index(1, 0).data().toString(), "001 - Bright Piano");
    EXPECT_EQ(UsedKb(dram) - usedBefore, 100) << dram->text().toStdString();
    EXPECT_NE(ReadFile(QDir(home.path()).filePath("windows/SBWIN.INI")).find("User02=C:\\SOUNDS\\PIANO.SBK"),
              std::string::npos);
    EXPECT_EQ(window.model().status.depth(), 0);
}

} // namespace
