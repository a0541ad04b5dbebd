// TimGM6mb as a user composes with it: its piano and its drum kit share program 0 (and Celesta and
// the Room kit program 8) in banks 0 and 128. Each preset picked in the browser is the preset that
// is saved, uploaded into its own slot of the card, named so in the Cakewalk patch list and exported
// by `kestravo --export-sf2`: the exported file plays exactly the samples of the picked preset.
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "app/ui/sbk_info/sbk_info.h"
#include "tests/program/export_command.h"
#include "tests/support/preset_samples.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SavingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::string saveAs;
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        return false;
    }
    std::optional<std::string> ChooseFileToSave(const kestravo::FileDialogRequest&) override {
        return saveAs;
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SlotName(const kestravo::TalmironApi& api, int bank, int patch) {
    char name[80] = {};
    if (api.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(patch), name,
                                 sizeof name) != 0)
        return "(refused)";
    return std::string(name, strnlen(name, sizeof name));
}

TEST(ProgramPresetBanks, EachPickedPresetIsSavedUploadedAndExportedAsItself) {
    if (!fs::exists(kTimGm)) {
        GTEST_SKIP() << kTimGm << " is not installed (package timgm6mb-soundfont)";
    }
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(scratch.path()), QString());
    const fs::path home = scratch.path().toStdString();
    fs::create_directories(home / "SF2");
    fs::create_directories(home / "BANKS");
    // Reached through a link, as Debian's default-GM.sf2 is.
    fs::create_symlink(kTimGm, home / "SF2" / "TimGM6mb.sf2");
    // Four presets of TimGM6mb's samples fit the card's memory.
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nGM=C:\\SF2\\TimGM6mb.sf2\r\nDRAM=16384\r\n";

    struct Pick {
        const char* row;
        uint16_t bank, program; // in TimGM6mb
        const char* entry;      // in lstBank and the AWB file
    };
    const Pick picks[] = {
        {"000:000 - Piano 1", 0, 0, "000:001 - C:\\SF2\\TimGM6mb.sf2/Piano 1 [000]"},
        {"000:008 - Celesta", 0, 8, "001:001 - C:\\SF2\\TimGM6mb.sf2/Celesta [008]"},
        {"128:000 - Standard", 128, 0, "002:001 - C:\\SF2\\TimGM6mb.sf2/Standard [128:000]"},
        {"128:008 - Room", 128, 8, "003:001 - C:\\SF2\\TimGM6mb.sf2/Room [128:008]"},
    };

    SavingPrompts prompts;
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::ui::MainWindow& window = session.window();
        auto* banks = window.findChild<QComboBox*>("cbBank");
        ASSERT_NE(banks, nullptr);
        banks->setCurrentIndex(1);
        emit banks->activated(1); // as a click on its line
        ASSERT_EQ(window.model().bankCombo.selectedBank(), 1);

        // The browser lists the font with the bank of each preset; the four rows are picked.
        kestravo::SoundFileBrowser& browser = window.browser();
        ASSERT_EQ(browser.ShowFolder("C:\\SF2"), kestravo::FolderChange::Shown);
        ASSERT_EQ(browser.files(), std::vector<std::string>{"TimGM6mb.sf2"});
        browser.ChooseFile(0);
        // The file popup's information dialog reads the font as it reads an SBK file.
        EXPECT_EQ(kestravo::LoadSbkInfo(session.talmiron(), window.model().status, browser.CurrentFile())[0],
                  "TimGM6mb1.sf2");
        kestravo::SortedListModel& rows = browser.instrumentRows();
        EXPECT_EQ(rows.count(), 136) << "every preset of both banks";
        rows.SelectAll(false);
        for (const Pick& pick : picks) {
            int row = 0;
            while (row < rows.count() && rows.text(row) != pick.row)
                ++row;
            ASSERT_LT(row, rows.count()) << pick.row;
            rows.setSelected(row, true);
        }
        window.menus().Item("poplstInstr(0)")->trigger();
        const QAbstractItemModel* shown = window.findChild<QListView*>("lstBank")->model();
        ASSERT_EQ(shown->rowCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown->index(i, 0).data().toString().toStdString(), picks[i].entry);

        // Uploaded, each slot holds its own preset, and the check finds each entry's name there.
        QAction* upload = window.findChild<QAction*>("poplstBank(0)");
        window.RecomputeMenuStates();
        upload->trigger();
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string(picks[i].row).substr(10);
            EXPECT_EQ(SlotName(session.talmiron(), 1, i), name);
            EXPECT_EQ(shown->index(i, 0).data().toString().toStdString().substr(8, 1), "+") << name;
        }

        // The Cakewalk patch list names each slot as the card does.
        prompts.saveAs = "C:\\KITS.INS";
        window.menus().Item("mnuFile(5)")->trigger();
        const std::string patchList = ReadFile(home / "KITS.INS");
        EXPECT_NE(patchList.find("\r\n[new Bank 1]\r\n0=Piano 1\r\n1=Celesta\r\n2=Standard\r\n3=Room\r\n"),
                  std::string::npos)
            << patchList;

        prompts.saveAs = "C:\\BANKS\\KITS.AWB";
        window.controller().services().SaveBankfileAs();
        EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
        EXPECT_TRUE(window.close());
    }
    const std::string saved = ReadFile(home / "BANKS" / "KITS.AWB");
    for (size_t i = 0; i < std::size(picks); ++i) {
        const std::string line = "Instrument" + std::to_string(i + 1) + "=" + picks[i].entry + "\r\n";
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    }

    const programtest::ExportRun run =
        programtest::RunExportCommand(home, "C:\\BANKS\\KITS.AWB", "C:\\KITS.SF2");
    ASSERT_EQ(run.status, 0) << run.said;
    for (size_t i = 0; i < std::size(picks); ++i) {
        const auto exported = testsupport::PresetSamples(home / "KITS.SF2", 1, static_cast<uint16_t>(i));
        const auto source = testsupport::PresetSamples(kTimGm, picks[i].bank, picks[i].program);
        ASSERT_TRUE(exported.has_value()) << picks[i].row;
        ASSERT_TRUE(source.has_value()) << picks[i].row;
        EXPECT_FALSE(source->empty()) << picks[i].row;
        EXPECT_TRUE(*exported == *source) << picks[i].row << ": " << exported->size() << " samples exported, "
                                          << source->size() << " in the source preset";
    }
}

} // namespace
