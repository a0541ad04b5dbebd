// The ways in and out for other music software, chosen in the main window's menus: the SysEx
// message saved as a file from the bank popup, and the Cakewalk list with the bank-select
// definition under its own file type.
#include "main_menus.h"
#include "menu_layout.h"
#include "patch_list_export.h"
#include "ui_fixture.h"

#include <QAction>

namespace kestravo::ui::testing {
namespace {

class StudioFilesTest : public MainWindowTest {
protected:
    void Choose(const char* item) {
        window->RecomputeMenuStates();
        QAction* action = window->menus().Item(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(StudioFilesTest, TheBankPopupSavesTheSysExMessageOfTheCurrentBankAsMessageAndAsMidiFile) {
    Start();
    window->model().state.currentBankFile = "C:\\A.AWB";
    QAction* item = window->menus().Item(kSaveSysExItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Save SysEx as File ...");

    prompts.files = {"C:\\A.SYX", "C:\\SONG"};
    prompts.fileTypes = {1, 2};
    Choose(kSaveSysExItem);
    Choose(kSaveSysExItem);

    const std::string message = "\xF0\x41\x57\x45\x43\x3A\x5C\x41\x2E\x41\x57\x42\xF7";
    EXPECT_EQ(home.Read("A.SYX"), message);
    const std::string midi = home.Read("SONG");
    ASSERT_EQ(midi.size(), 41u);
    EXPECT_EQ(midi.substr(0, 4), "MThd");
    EXPECT_EQ(midi.substr(23, 14), "\xF0\x0C" + message.substr(1)) << "the event holds the same bytes";
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(StudioFilesTest, TheCakewalkExportWritesTheBankSelectDefinitionOnlyUnderItsFileType) {
    fake.slotNames[{0, 2}] = "Organ";
    Start();
    window->model().state.currentBankFile = "C:\\ROCK.AWB";
    prompts.files = {"C:\\PLAIN.INS", "C:\\SWITCH.INS"};
    prompts.fileTypes = {1, kBankSelectFileType};
    Choose("mnuFile(5)");
    Choose("mnuFile(5)");

    const std::string plain = home.Read("PLAIN.INS");
    EXPECT_NE(plain.find("[ROCK.AWB Bank 0]\r\n2=Organ\r\n"), std::string::npos);
    EXPECT_EQ(plain.find("BankSelMethod"), std::string::npos);
    EXPECT_EQ(home.Read("SWITCH.INS"), plain + "\r\n.Instrument Definitions\r\n\r\n[ROCK.AWB Bank 0]\r\n"
                                               "BankSelMethod=1\r\nPatch[0]=ROCK.AWB Bank 0\r\n");
}

} // namespace
} // namespace kestravo::ui::testing
