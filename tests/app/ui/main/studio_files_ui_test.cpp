// The ways in and out for other music software, chosen in the main window's menus: the SysEx
// message saved as a file from the bank popup, the Cakewalk list with the bank-select definition
// under its own file type, and the bank files of the Linux SoundFont loader.
#include "app/export/patch_list/patch_list_export.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/main_menus.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QListView>

namespace kestravo::ui::testing {
namespace {

// Drives the export and import commands of the main window from menu item to finished file. The
// tests prepare the fake card, the window state or the temporary home, queue the answers for the
// file dialogs, and trigger items through Choose. The commands take paths and file types from the
// scripted prompts and write into the folder that stands for drive C:, where the tests read the
// bytes back. Answers must be queued before Choose, because the command asks while the item is
// being triggered.
class StudioFilesTest : public MainWindowTest {
protected:
    void Choose(const char* item) {
        // The tests write to the model directly, so enabled states are worked out again first.
        // QAction::trigger does nothing on a disabled action, hence the check before it.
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

    // The two runs take these answers in turn: type 1 gives the bare message, type 2 the MIDI
    // file. SONG has no extension, so the file type alone selects the MIDI form.
    prompts.files = {"C:\\A.SYX", "C:\\SONG"};
    prompts.fileTypes = {1, 2};
    Choose(kSaveSysExItem);
    Choose(kSaveSysExItem);

    // F0 opens the message, 41 57 45 spells AWE, the next eight bytes are the path C:\A.AWB and F7
    // closes it: 13 bytes.
    const std::string message = "\xF0\x41\x57\x45\x43\x3A\x5C\x41\x2E\x41\x57\x42\xF7";
    EXPECT_EQ(home.Read("A.SYX"), message);
    const std::string midi = home.Read("SONG");
    ASSERT_EQ(midi.size(), 41u);
    EXPECT_EQ(midi.substr(0, 4), "MThd");
    // Offset 23 skips the 14-byte MThd chunk, the 8-byte MTrk header and a one-byte delta time.
    // The event keeps F0, then states the length of the rest, 0C for 12 bytes, which makes 14 in
    // all.
    EXPECT_EQ(midi.substr(23, 14), "\xF0\x0C" + message.substr(1)) << "the event holds the same bytes";
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(prompts.saveRequests.back().initialFolder, "C:\\") << "the bank's folder";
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
    // The second file repeats the first byte for byte and adds the definition, whose Patch[0] line
    // refers to the list by its heading.
    EXPECT_EQ(home.Read("SWITCH.INS"), plain + "\r\n.Instrument Definitions\r\n\r\n[ROCK.AWB Bank 0]\r\n"
                                               "BankSelMethod=1\r\nPatch[0]=ROCK.AWB Bank 0\r\n");
}

TEST_F(StudioFilesTest, ALinuxBankFileBecomesTheVirtualBankAndTheBankIsWrittenBackAsOne) {
    home.Write("SF/PIANO.SBK", "RIFF");
    fake.presetHeaders["C:\\SF\\PIANO.SBK"] =
        testsupport::SbkBuilder().AddPreset("Grand", 0).AddPreset("Harp", 46).PhdrData();
    home.Write("SF/ROCK.BNK", "# two pianos and a drum kit\n"
                              "0/0:3/2:piano\n"
                              "46/0:4/2:piano My Harp\n"
                              "0/128:0/128:piano Drums\n");
    Start();
    window->RecomputeMenuStates();
    EXPECT_EQ(window->menus().Item(kImportBnkItem)->text(), "Import Linux Bank File (BNK) ...");
    EXPECT_FALSE(window->menus().Item(kExportBnkItem)->isEnabled()) << "nothing to export yet";

    prompts.files = {"C:\\SF\\ROCK.BNK"};
    Choose(kImportBnkItem);
    const QAbstractItemModel* shown = Find<QListView>("lstBank")->model();
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "003:002 - C:\\SF\\PIANO.SBK/Grand [000]");
    // From 46/0:4/2 the card side 4/2 becomes 004:002 and the font preset 46 the closing [046].
    // The name comes from the font's preset header, so My Harp from the bank file is not shown.
    EXPECT_EQ(shown->index(1, 0).data().toString(), "004:002 - C:\\SF\\PIANO.SBK/Harp [046]");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0],
              "1 line of C:\\SF\\ROCK.BNK could not become entries of the virtual bank:\n"
              "ROCK.BNK 4: 0/128:0/128:piano Drums - bank 128 is not one of the card's banks 0 to 127");
    EXPECT_EQ(window->windowTitle(), "*new - KESTRAVO V 2.49") << "an imported bank is not saved yet";
    EXPECT_TRUE(window->controller().bankChanges().changed());

    prompts.files = {"C:\\ROCK.BNK"};
    Choose(kExportBnkItem);
    const std::string font = (home.root() / "SF" / "PIANO.SBK").string();
    EXPECT_EQ(home.Read("ROCK.BNK"), "# Virtual bank new, written by KESTRAVO\n"
                                     "# font preset/bank : card preset/bank : font, name\n"
                                     "0/0:3/2:" +
                                         font +
                                         " Grand\n"
                                         "46/0:4/2:" +
                                         font + " Harp\n");

    // Another import asks first about the unsaved bank; Cancel keeps it.
    prompts.files = {"C:\\ROCK.BNK"};
    prompts.yesNoCancel = {Answer::Cancel};
    Choose(kImportBnkItem);
    EXPECT_EQ(shown->rowCount(), 2);
    EXPECT_TRUE(prompts.yesNoCancel.empty()) << "the question was asked";

    // The import is one step: undone, the empty bank it replaced is back.
    Choose(kUndoItem);
    EXPECT_EQ(shown->rowCount(), 0);
}

} // namespace
} // namespace kestravo::ui::testing
