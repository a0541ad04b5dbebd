// The virtual bank's SoundFont 2 export against a recording TALMIRON: each entry at its slot under
// its instrument's name, WAV entries converted first, entries without their file named and left
// out, the File menu command's dialog and overwrite question.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/export/sf2/sf2_export_command.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::ScriptedPrompts;
using testing::TempHome;

class Sf2BankExportTest : public ::testing::Test {
protected:
    // Puts the two source files in place. A few bytes of dummy content are enough, because the
    // recording library stands in for the real one and the exporter needs the files to be there.
    Sf2BankExportTest() : api(fake.Install()) {
        home.Write("SND/PIANO.SBK", "sbk");
        home.Write("SND/KICK.WAV", "wav");
    }
    // Searches from the newest call back, so after several exports it returns the last one. The
    // rfind with position 0 tests for a prefix; without any export the result is an empty string.
    std::string LastExportCall() const {
        for (auto call = fake.calls.rbegin(); call != fake.calls.rend(); ++call)
            if (call->rfind("AWEWRITESF2", 0) == 0)
                return *call;
        return {};
    }

    // The order of the members matters, since they are built from top to bottom: the fake must
    // exist before the constructor takes api from it, and sets, table, api and status before waves
    // and exporter are built on them.
    TempHome home;
    FakeTalmiron fake;
    TalmironApi api;
    WaveParameterSets sets;
    SoundFontParameterTable table{{58, "Root Key", "", "RootKey", "60", -1}};
    StatusLine status;
    WaveConversion waves{sets, table, api, status};
    Sf2BankExport exporter{api, waves};
};

TEST_F(Sf2BankExportTest, EveryEntryAtItsSlotAndWavEntriesConvertedFirst) {
    // Make takes the program before the bank, while the recorded call shows bank:program: 5 and 1
    // here become 1:5 below, followed by the instrument number 42.
    const std::string piano = BankEntry::Make(5, 1, "C:\\SND\\PIANO.SBK", "Grand Piano", 42).text();
    const std::string kick = BankEntry::Make(6, 2, "C:\\SND\\KICK.WAV", "22 KHz - Mono", 5).text();
    // Instrument 0 of bank 128, the drum kit. Both travel in one signed 16-bit number: 128 * 256 +
    // 0 = 32768, which reads as -32768 in the recorded call.
    const std::string kit = BankEntry::Make(7, 2, "C:\\SND\\PIANO.SBK", "Standard", 0, 128).text();
    // Gives the WAV entry a parameter set made from the table's one row, which is where the call
    // with 58 and 60 comes from.
    sets.FindOrCreate(BankEntry(kick).parameterSetKey(), table);

    const Sf2ExportReport report = exporter.Export({piano, kick, kit}, "SONG.AWB", "C:\\OUT.SF2");

    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.message, "");
    EXPECT_TRUE(fake.Called("AWESETGENTABLE(58,60)"));
    // The entry's mode 5 is used up here, in the conversion. In the export call the same entry
    // appears with number 0 and under its file name instead of its mode's name.
    EXPECT_TRUE(fake.Called("AWEWRITESBK(C:\\SND\\KICK.WAV,KICK.WAV,5)"));
    // The drum kit by its bank and program, under its own name.
    EXPECT_EQ(
        LastExportCall(),
        "AWEWRITESF2(C:\\OUT.SF2,SONG.AWB,[1:5 42 Grand Piano],[2:6 0 KICK.WAV sounds KICK.WAV],[2:7 -32768 Standard])");
}

TEST_F(Sf2BankExportTest, EntriesWithoutTheirFileAreNamedAndLeftOut) {
    const std::string piano = BankEntry::Make(0, 0, "C:\\SND\\PIANO.SBK", "Grand Piano", 0).text();
    // GONE.SBK is never written to the home folder, so this entry has no file.
    const std::string gone = BankEntry::Make(1, 0, "C:\\SND\\GONE.SBK", "Gone", 0).text();

    Sf2ExportReport report = exporter.Export({piano, gone}, "A.AWB", "C:\\OUT.SF2");
    // A missing file does not stop the export: what remains is written, and the report carries
    // both the success and the entry left out.
    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.leftOut, std::vector<std::string>{gone});
    EXPECT_NE(report.message.find(gone), std::string::npos) << report.message;

    // Without this, LastExportCall would still find the call of the first export.
    fake.calls.clear();
    report = exporter.Export({gone}, "A.AWB", "C:\\OUT.SF2");
    EXPECT_FALSE(report.written);
    EXPECT_EQ(LastExportCall(), "") << "nothing remains: the library is not asked";
    EXPECT_EQ(report.message.rfind("Nothing was exported", 0), 0u) << report.message;

    // Now the entry has its file and the library itself refuses, which must give the message about
    // the output file instead of the one about entries.
    fake.sf2Result = 1;
    report = exporter.Export({piano}, "A.AWB", "C:\\OUT.SF2");
    EXPECT_FALSE(report.written);
    EXPECT_EQ(report.message, Sf2CannotWriteMessage("C:\\OUT.SF2"));
}

TEST_F(Sf2BankExportTest, EntriesOfACompressedSoundFontAreNamedAsSuch) {
    // The file exists, so the entry passes the check for missing files and reaches the library.
    home.Write("SND/MUSE.SF3", "sf3");
    const std::string oboe = BankEntry::Make(0, 68, "C:\\SND\\MUSE.SF3", "Oboe", 68).text();
    // The fake answers 3 for the call and 7 for the preset. From these the exporter has to work
    // out which entry to name and that compression is the reason.
    fake.sf2Result = 3;
    fake.sf2PresetResult = 7;

    const Sf2ExportReport report = exporter.Export({oboe}, "A.AWB", "C:\\OUT.SF2");

    EXPECT_FALSE(report.written);
    EXPECT_EQ(report.leftOut, std::vector<std::string>{oboe});
    EXPECT_NE(report.message.find("These entries come from a compressed SoundFont (SF3), whose samples cannot be "
                                  "exported:\n" + oboe),
              std::string::npos)
        << report.message;
}

TEST_F(Sf2BankExportTest, TheMenuCommandAsksForTheFileAndBeforeOverwriting) {
    BankListModel list;
    list.Add(BankEntry::Make(0, 0, "C:\\SND\\PIANO.SBK", "Grand Piano", 0).text());
    AppState state;
    state.currentBankFile = "C:\\BANKS\\SONG.AWB";
    const std::string awbFolder = "C:\\BANKS\\";
    ScriptedPrompts prompts;
    Sf2ExportCommand command(list, state, awbFolder, prompts, status, exporter);

    // One answer for each Run below: a cancelled dialog, a file that exists, and a new one. The
    // single refusal belongs to the second run, as the third path has no file to overwrite.
    prompts.files = {std::nullopt, "C:\\SND\\PIANO.SBK", "C:\\SND\\NEW.SF2"};
    prompts.yesNo = {false};
    command.Run(); // cancelled
    command.Run(); // overwrite refused
    // Checked after both runs, so neither the cancelled dialog nor the refusal may have reached
    // the library.
    EXPECT_EQ(LastExportCall(), "");
    command.Run();
    // The bank is handed over as SONG.AWB, without the folder of currentBankFile.
    EXPECT_EQ(LastExportCall(), "AWEWRITESF2(C:\\SND\\NEW.SF2,SONG.AWB,[0:0 0 Grand Piano])");

    ASSERT_FALSE(prompts.saveRequests.empty());
    // The request of the first, cancelled run. Its suggested name is the bank file's with the
    // extension exchanged, SONG.AWB to SONG.SF2, and it opens in the bank folder.
    const FileDialogRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.filter, "SoundFont 2 (*.SF2)|*.sf2|All files (*.*)|*.*");
    EXPECT_EQ(request.fileName, "SONG.SF2");
    EXPECT_EQ(request.initialFolder, "C:\\BANKS\\");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"File already exists ! Overwrite ?"});
}

} // namespace
} // namespace kestravo
