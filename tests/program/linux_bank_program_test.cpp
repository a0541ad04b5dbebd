// A bank file of the Linux SoundFont loader imported in the program as the user runs it: the font
// named without folder or extension is found on the loader's search path, TimGM6mb's piano and its
// drum kits (bank 128 under the piano's program numbers) reach their slots of the card, the line
// of one drum key is told, and the bank exported again reads back to the same entries.
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/paths.h"

#include <QAction>
#include <QListView>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class BankFilePrompts : public kestravo::ui::UnattendedPrompts {
public:
    // Both paths are read at the moment a dialog is asked for, so each is set just before its menu
    // item is triggered.
    std::string open;
    std::string saveAs;
    // Grows over the whole test and is not cleared between steps, so an unchanged size proves that
    // a step showed no message.
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::optional<std::string> ChooseFileToOpen(const kestravo::FileDialogRequest&) override { return open; }
    std::optional<std::string> ChooseFileToSave(const kestravo::FileDialogRequest&) override {
        return saveAs;
    }
};

// Asks the card itself, not the list in the window. A refused call gives a text that matches no
// expected name, and strnlen keeps within the buffer if the name comes back without a terminating
// zero.
std::string SlotName(const kestravo::TalmironApi& api, int bank, int patch) {
    char name[80] = {};
    if (api.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(patch), name,
                                 sizeof name) != 0)
        return "(refused)";
    return std::string(name, strnlen(name, sizeof name));
}

std::vector<std::string> Rows(const QAbstractItemModel* model) {
    std::vector<std::string> rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows.push_back(model->index(i, 0).data().toString().toStdString());
    return rows;
}

TEST(ProgramLinuxBank, ABankFileOfTheLoaderPlaysItsPresetsInTheirSlotsAndIsWrittenBack) {
    if (!fs::exists(kTimGm))
        GTEST_SKIP() << kTimGm << " is not installed (package timgm6mb-soundfont)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Comes first because it provides the windows folder: the stream for SBWIN.INI below creates a
    // file but no directory.
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(scratch.path()), QString());
    const fs::path home = scratch.path().toStdString();
    fs::create_directories(home / "BNK");
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary) << "[AWE32]\r\nDRAM=16384\r\n";
    // The source stands left of the colon and the target right of it, each as program/bank. So
    // 8/128:2/2 takes program 8 of bank 128 to program 2 of bank 2, which the list shows as
    // "002:002" with the source turned round, "[128:008]". The font is also found in lower case
    // and with its extension.
    std::ofstream(home / "BNK" / "KITS.BNK", std::ios::binary) << "# a piano and two kits\n"
                                                                  "0/0:0/2:TimGM6mb\n"
                                                                  "0/128:1/2:TimGM6mb My Kit\n"
                                                                  "8/128:2/2:timgm6mb.sf2\n"
                                                                  "0/128/36:3/2/36:TimGM6mb\n";
    // Set before the session is made. The lines of KITS.BNK name the font without a folder, so
    // this is where it is to be found.
    qputenv("SFBANKDIR", QByteArray(fs::path(kTimGm).parent_path().c_str()));
    // Without a DOS path the "?" makes the comparison of the rows fail, with no access to an empty
    // optional.
    const std::string font = platform::DosPathFor(kTimGm).value_or("?");
    const std::vector<std::string> entries = {
        "000:002 - " + font + "/Piano 1 [000]",
        "001:002 - " + font + "/Standard [128:000]", // the font's name, which the card reports
        "002:002 - " + font + "/Room [128:008]",
    };

    // Declared outside the block so that it outlives the session that uses it.
    BankFilePrompts prompts;
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::ui::MainWindow& window = session.window();
        // The rows are read from this model afresh after each step, so the same pointer shows the
        // import, the upload and the second import.
        const QAbstractItemModel* shown = window.findChild<QListView*>("lstBank")->model();

        prompts.open = "C:\\BNK\\KITS.BNK";
        window.menus().Item(kestravo::kImportBnkItem)->trigger();
        EXPECT_EQ(Rows(shown), entries);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_NE(prompts.shown[0].find("KITS.BNK 5: 0/128/36:3/2/36:TimGM6mb - one key of a preset"),
                  std::string::npos)
            << prompts.shown[0];

        // Brings the popup's actions up to date with the imported bank first, since Qt ignores
        // trigger() on a disabled action.
        window.RecomputeMenuStates();
        window.findChild<QAction*>("poplstBank(0)")->trigger();
        // The arguments are bank, then program, the reverse of the rows: "001:002" is asked for as
        // 2, 1.
        EXPECT_EQ(SlotName(session.talmiron(), 2, 0), "Piano 1");
        EXPECT_EQ(SlotName(session.talmiron(), 2, 1), "Standard") << "the kit of bank 128, program 0";
        EXPECT_EQ(SlotName(session.talmiron(), 2, 2), "Room");
        // Column 8 follows "000:002 " and holds the marker: "-" after the import, "+" once the
        // upload is done.
        for (const std::string& row : Rows(shown))
            EXPECT_EQ(row.substr(8, 1), "+") << row;

        prompts.saveAs = "C:\\OUT.BNK";
        window.menus().Item(kestravo::kExportBnkItem)->trigger();
        // Still the one message of the import, so the export reported nothing.
        ASSERT_EQ(prompts.shown.size(), 1u) << prompts.shown.back();
        std::ifstream in(home / "OUT.BNK", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string written = text.str();
        // The font is written with its full path and the preset with the card's name, not "My
        // Kit". The leading \n ties the match to the start of a line.
        EXPECT_NE(written.find("\n0/128:1/2:" + std::string(kTimGm) + " Standard\n"), std::string::npos)
            << written;

        // Read back, the written file gives the same bank.
        window.controller().bankChanges().MarkSaved();
        prompts.open = "C:\\OUT.BNK";
        window.menus().Item(kestravo::kImportBnkItem)->trigger();
        // Drops the marker from both sides, so that only slot, font and preset are compared,
        // whether or not an entry is uploaded.
        auto withoutMarker = [](std::vector<std::string> rows) {
            for (std::string& row : rows)
                row.erase(8, 1);
            return rows;
        };
        EXPECT_EQ(withoutMarker(Rows(shown)), withoutMarker(entries));
        EXPECT_EQ(prompts.shown.size(), 1u) << "every line of the written file is taken";
        // Marked as saved again, so that the window closes with no changes pending.
        window.controller().bankChanges().MarkSaved();
        EXPECT_TRUE(window.close());
    }
    // The environment belongs to the whole process, so later tests would otherwise search this
    // folder too.
    qunsetenv("SFBANKDIR");
}

} // namespace
