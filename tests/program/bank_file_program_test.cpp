// The virtual bank in the program as the user starts it: an AWB file on the command line that refers
// to an SBK and a WAV file, read through the real TALMIRON; an entry added from the SBK file's
// presets; the bank saved under a new name.
#include "app/core/bank/entry_text.h"
#include "app/core/startup/data_file.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using kestravo::ui::ProgramSession;

// Saving asks for a name: the one given; everything else as the unattended prompts answer.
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kStartBank = "[AWE]\r\nBank=0\r\nReverb=2\r\nChorus=1\r\nChorusFX=\r\nReverbFX=Hall\r\n"
                                   "[Instrument-List]\r\n"
                                   "Instrument1=000:000 - C:\\SND\\GM.SBK/Piano [000]\r\n"
                                   "Instrument2=001:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]\r\n"
                                   "[001:000 C:\\SND\\PIANO.WAV]\r\nFilterCutoff=9000\r\nCoarseTune=-12\r\n";

TEST(ProgramBank, StartsWithTheCommandLineBankAddsAnEntryAndSavesUnderANewName) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath("SND") && root.mkpath("BANKS"));
    testsupport::SbkBuilder()
        .AddPreset("Piano", 0)
        .AddPreset("Strings", 48)
        .WriteTo(root.filePath("SND/GM.SBK").toStdString());
    testsupport::WriteBytes(root.filePath("SND/PIANO.WAV").toStdString(),
                            testsupport::BuildWav({.channels = 1, .sampleRate = 22050},
                                                  testsupport::Pcm16(std::vector<int16_t>(64, 100))));
    WriteFile(root.filePath("BANKS/START.AWB").toStdString(), kStartBank);

    SavingPrompts prompts;
    prompts.saveAs = "C:\\BANKS\\SAVED.AWB";
    ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({root.filePath("BANKS/START.AWB")}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
    kestravo::ui::MainWindow& window = session.window();

    EXPECT_EQ(window.windowTitle(), "START.AWB - KESTRAVO V 2.49");
    const QAbstractItemModel* shown = window.findChild<QListView*>("lstBank")->model();
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->index(0, 0).data().toString(), "000:000 - C:\\SND\\GM.SBK/Piano [000]");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "001:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]");

    // The browser shows where the first entry comes from, its presets read through the real library;
    // "Strings" is added from there with the instrument popup.
    EXPECT_EQ(window.browser().CurrentFile(), "C:\\SND\\GM.SBK");
    kestravo::SortedListModel& rows = window.browser().instrumentRows();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.text(1), "048 - Strings");
    EXPECT_EQ(rows.selectedIndexes(), std::vector<int>{0}) << "the first entry's preset";
    rows.SelectAll(false);
    rows.setSelected(1, true);
    window.menus().Item("poplstInstr(0)")->trigger();
    ASSERT_EQ(shown->rowCount(), 3);
    EXPECT_EQ(shown->index(2, 0).data().toString(), "002:000 - C:\\SND\\GM.SBK/Strings [048]");
    EXPECT_TRUE(window.controller().bankChanges().changed());

    window.controller().services().SaveBankfileAs();
    EXPECT_EQ(window.windowTitle(), "SAVED.AWB - KESTRAVO V 2.49");
    EXPECT_FALSE(window.controller().bankChanges().changed());

    // The wave section holds every parameter of the shipped table, the stored ones as they were.
    std::string waveSection = "[001:000 C:\\SND\\PIANO.WAV]\r\n";
    for (const kestravo::SoundFontParameter& record :
         kestravo::ReadSoundFontParameters(window.model().state.files.dataFile)) {
        const std::string value = record.awbKey == "FilterCutoff" ? "9000"
                                  : record.awbKey == "CoarseTune" ? "-12"
                                                                  : record.defaultValue;
        waveSection += record.awbKey + "=" + value + "\r\n";
    }
    // The bank panel lists the card's banks with bank 0 selected; the effect selections are the file's.
    const std::string expected =
        "[AWE]\r\nBank=0\r\nReverb=2\r\nChorus=1\r\nChorusFX=\r\nReverbFX=Hall\r\n\r\n"
        "[Instrument-List]\r\n"
        "Instrument1=000:000 - C:\\SND\\GM.SBK/Piano [000]\r\n"
        "Instrument2=001:000 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]\r\n"
        "Instrument3=002:000 - C:\\SND\\GM.SBK/Strings [048]\r\n\r\n" +
        waveSection;
    EXPECT_EQ(ReadFile(root.filePath("BANKS/SAVED.AWB").toStdString()), expected);
    EXPECT_EQ(ReadFile(root.filePath("BANKS/START.AWB").toStdString()), kStartBank) << "the old file stays";
    EXPECT_EQ(window.model().state.recentFiles.at(1), "C:\\BANKS\\SAVED.AWB");
    EXPECT_EQ(window.model().state.recentFiles.at(2), "C:\\BANKS\\START.AWB");
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_TRUE(window.close());
}

} // namespace
