/*
 * Runs a SoundFileBrowser over a temporary folder tree that plays drive C: and a fake driver that
 * hands out preset headers and wave modes. A test shows a folder, chooses one of its files and
 * reads back the folder rows, file names, instrument rows and records. The files with presets or
 * waves are empty on disk, because what they hold comes from the fake under their DOS path.
 * Observer calls are kept as text in events, so a test can also prove that a refused change
 * reported nothing. ChooseFile needs a folder shown first.
 */
#include "app/ui/browser/sound_file_browser.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"
#include "tests/support/sbk_builder.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::FakeTalmiron;
using testing::TempHome;

// Puts the selection into the text, so one ElementsAre checks wording, order and selection
// together: a selected row reads "005 - Upright *".
std::vector<std::string> Rows(const SortedListModel& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) {
        rows.push_back(list.text(i) + (list.selected(i) ? " *" : ""));
    }
    return rows;
}

// Turns depth into leading spaces and an open folder into a trailing slash, so "  Sbk/" is an open
// folder at level 2.
std::vector<std::string> Names(const std::vector<FolderRow>& rows) {
    std::vector<std::string> names;
    for (const FolderRow& row : rows) {
        names.push_back(std::string(row.level, ' ') + row.name + (row.open ? "/" : ""));
    }
    return names;
}

// C: holds a sound folder with SBK, WAV and AWB files in mixed case, others beside them, and a
// second folder the virtual bank refers to.
class SoundFileBrowserTest : public ::testing::Test, private SoundFileBrowser::Observer {
protected:
    void SetUp() override {
        for (const char* file :
             {"Sounds/Sbk/Synth.sbk", "Sounds/Sbk/DRUMS.WAV", "Sounds/Sbk/rock.Awb", "Sounds/Sbk/readme.txt",
              "Sounds/Sbk/wave.wav.bak", "Sounds/Other/Piano.SBK", "Sounds/Other/piano.sbk"}) {
            home.Write(file, "");
        }
        // Replaces the empty file written above. The first entry names patch and bank, the second
        // only a patch, which is the old layout.
        home.Write("Sounds/Sbk/rock.Awb", "[Instrument-List]\n"
                                          "Instrument1=000:001 - C:\\SND\\PIANO.SBK/Piano [000]\n"
                                          "Instrument2=007 - C:\\SND\\LEAD.WAV/LEAD.WAV [005]\n");
        fs::create_directories(home.root() / "Sounds/Sbk/Loops");
        fs::create_directories(home.root() / "Sounds/Sbk/ambient");
        talmiron.presetHeaders["C:\\Sounds\\Sbk\\Synth.sbk"] = testsupport::SbkBuilder()
                                                                   .AddPreset("Pad", 127)
                                                                   .AddPreset("Piano", 0)
                                                                   .AddPreset("Bass", 1)
                                                                   .PhdrData();
        talmiron.presetHeaders["C:\\Sounds\\Other\\Piano.SBK"] =
            testsupport::SbkBuilder().AddPreset("Grand", 0).AddPreset("Upright", 5).PhdrData();
        talmiron.wavModes["C:\\Sounds\\Sbk\\DRUMS.WAV"] = {1, 5, 9};
        api = talmiron.Install();
        bankCombo.setLines(std::vector<std::string>(128, "bank"));
        bankCombo.select(3);
        browser.setObserver(this);
    }

    void ChooseFile(const std::string& name) {
        const auto& files = browser.files();
        // std::find compares exactly, so the name needs the case it has on disk. A failed
        // assertion leaves only this helper; the calling test runs on with the file it had.
        const auto found = std::find(files.begin(), files.end(), name);
        ASSERT_NE(found, files.end()) << name;
        browser.ChooseFile(static_cast<int>(found - files.begin()));
    }

    void FolderShown() override { events.push_back("folder " + browser.folder()); }
    void FileChosen() override { events.push_back("file " + browser.CurrentFile()); }

    // Members are built in this order, and browser takes api, status and bankCombo in its
    // initializer, so it has to stand after them.
    TempHome home;
    FakeTalmiron talmiron;
    TalmironApi api;
    StatusLine status;
    BankComboModel bankCombo;
    SoundFileBrowser browser{api, status, bankCombo};
    std::vector<std::string> events;
};

TEST_F(SoundFileBrowserTest, AFolderShowsItsPlaceItsSubFoldersAndItsSoundFiles) {
    EXPECT_EQ(browser.ShowFolder("c:\\sounds\\sbk\\"), FolderChange::Shown);
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Sbk") << "the names as the disk has them";
    EXPECT_THAT(Names(browser.folderRows()),
                ElementsAre("C:\\/", " Sounds/", "  Sbk/", "   ambient", "   Loops"));
    // The rows begin with the path down from the drive, each one open, and go on with the folder's
    // own sub-folders. Row 2 is therefore Sbk itself and row 3 its first sub-folder. ambient comes
    // before Loops because case is ignored in sorting.
    EXPECT_EQ(browser.currentFolderRow(), 2);
    EXPECT_EQ(browser.folderRows()[3].path, "C:\\Sounds\\Sbk\\ambient");
    // readme.txt and wave.wav.bak are left out, as only the last extension counts. By character
    // code Synth.sbk would come before rock.Awb.
    EXPECT_THAT(browser.files(), ElementsAre("DRUMS.WAV", "rock.Awb", "Synth.sbk"));
    EXPECT_EQ(browser.currentFileIndex(), -1);
    EXPECT_EQ(browser.CurrentFile(), "C:\\Sounds\\Sbk\\");
    EXPECT_THAT(events, ElementsAre("folder C:\\Sounds\\Sbk"));

    EXPECT_EQ(browser.OpenFolderRow(1), FolderChange::Shown);
    EXPECT_EQ(browser.folder(), "C:\\Sounds");
    EXPECT_EQ(browser.OpenFolderRow(0), FolderChange::Shown);
    EXPECT_EQ(browser.folder(), "C:\\");
    EXPECT_EQ(browser.currentFolderRow(), 0);
    EXPECT_THAT(Names(browser.folderRows()), ElementsAre("C:\\/", " KESTRAVO", " Sounds", " windows"));
}

// Audio files of every kind become WAV entries and compressed SoundFonts open as SF2 files do.
TEST_F(SoundFileBrowserTest, AudioFilesOfEveryKindAndCompressedSoundFontsAreListed) {
    for (const char* file : {"Audio/Kick.flac", "Audio/PAD.AIFF", "Audio/pad.aif", "Audio/Take.AIFC",
                             "Audio/voice.ogg", "Audio/Voice.oga", "Audio/General.sf3", "Audio/LITE.SF3",
                             "Audio/take.mp3", "Audio/song.flac.txt"}) {
        home.Write(file, "");
    }
    EXPECT_EQ(browser.ShowFolder("C:\\AUDIO"), FolderChange::Shown);
    // take.mp3 is not among the listed kinds, and song.flac.txt counts by its last extension. The
    // order is left open here.
    EXPECT_THAT(browser.files(),
                ::testing::UnorderedElementsAre("Kick.flac", "PAD.AIFF", "pad.aif", "Take.AIFC", "voice.ogg",
                                                "Voice.oga", "General.sf3", "LITE.SF3"));
}

TEST_F(SoundFileBrowserTest, ChoosingAFileListsItsInstrumentsInNumberOrder) {
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    ChooseFile("Synth.sbk");
    EXPECT_EQ(browser.CurrentFile(), "C:\\Sounds\\Sbk\\Synth.sbk");
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000 - Piano", "001 - Bass", "127 - Pad"));

    ChooseFile("DRUMS.WAV");
    EXPECT_THAT(Rows(browser.instrumentRows()),
                ElementsAre("001 - 44 KHz - Mono", "005 - 22 KHz - Mono", "009 - 11 KHz - Mono"));

    // The old layout of a stored entry takes the bank selected in cbBank.
    ChooseFile("rock.Awb");
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000 - Piano", "007 - LEAD.WAV"));
    // The first field is the number in brackets, 5, which belongs to the source file; the second
    // is the leading 7 that the row shows.
    EXPECT_EQ(browser.records()[1], (InstrumentRecord{5, 7, "C:\\SND\\LEAD.WAV", "LEAD.WAV"}));
    EXPECT_EQ(status.depth(), 0);
    EXPECT_EQ(events.back(), "file C:\\Sounds\\Sbk\\rock.Awb");
}

TEST_F(SoundFileBrowserTest, AnotherFolderEmptiesTheInstrumentRowsAtOnceButKeepsTheRecords) {
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    ChooseFile("Synth.sbk");
    browser.ShowFolder("C:\\SOUNDS\\OTHER");
    EXPECT_EQ(browser.instrumentRows().count(), 0);
    // The three records of Synth.sbk outlive its rows, so records alone do not tell what can be
    // picked; ChosenInstruments goes by the rows.
    EXPECT_EQ(browser.records().size(), 3u);
    EXPECT_TRUE(browser.ChosenInstruments().rows.empty()) << "only rows that are shown and selected count";
}

TEST_F(SoundFileBrowserTest, ChosenInstrumentsAreTheSelectedRowsTopToBottomWithTheRecords) {
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    ChooseFile("Synth.sbk");
    SortedListModel& rows = browser.instrumentRows();
    rows.setSelected(2, true);
    rows.setSelected(0, true);
    const InstrumentChoice chosen = browser.ChosenInstruments();
    EXPECT_THAT(chosen.rows, ElementsAre("000 - Piano", "127 - Pad"));
    // The choice carries the records of the whole file, three here, not just those of the two
    // chosen rows.
    EXPECT_EQ(chosen.records, browser.records());
    // With a selection of two the toggle clears it; with none it selects all three.
    browser.ToggleInstrumentSelection();
    EXPECT_EQ(rows.selectedCount(), 0);
    browser.ToggleInstrumentSelection();
    EXPECT_EQ(rows.selectedCount(), 3);
}

TEST_F(SoundFileBrowserTest, AFolderThatCannotBeShownLeavesEverythingAsItWas) {
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    ChooseFile("Synth.sbk");
    events.clear();
    const struct {
        const char* path;
        FolderChange expected;
    } cases[] = {
        {"C:\\NOPE", FolderChange::Missing},
        {"C:\\SOUNDS\\SBK\\SYNTH.SBK", FolderChange::Missing},
        {"Q:\\SOUNDS", FolderChange::NoSuchDrive},
        {"", FolderChange::Missing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(browser.ShowFolder(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Sbk");
    EXPECT_EQ(browser.CurrentFile(), "C:\\Sounds\\Sbk\\Synth.sbk");
    EXPECT_EQ(browser.instrumentRows().count(), 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(SoundFileBrowserTest, DrivePlacesGoToEachDrivesCurrentFolder) {
    // Each line maps a drive to a host folder. Z: has no folder and is not offered; E: is offered
    // although its folder does not exist, which only shows up in ShowDrive.
    home.Write("windows/DRIVES.INI", "[Drives]\nC=" + home.root().string() +
                                         "\nD=" + (home.root() / "Sounds/Other").string() +
                                         "\nE=" + (home.root() / "gone").string() + "\nZ=\n");
    EXPECT_THAT(browser.Drives(), ElementsAre("c:", "d:", "e:"));
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    EXPECT_EQ(browser.ShowDrive('D'), FolderChange::Shown);
    // D: has not been shown yet and starts at its root, which is Sounds/Other on the host. The two
    // names there differ only in case and stay two files.
    EXPECT_EQ(browser.folder(), "D:\\");
    EXPECT_THAT(browser.files(), ElementsAre("Piano.SBK", "piano.sbk"));
    EXPECT_EQ(browser.ShowDrive('c'), FolderChange::Shown);
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Sbk") << "the folder last shown on C:";

    events.clear();
    // The answer is Shown here as well, so only the empty event list tells that no change was
    // made.
    EXPECT_EQ(browser.ShowDrive('C'), FolderChange::Shown);
    EXPECT_TRUE(events.empty()) << "the drive of the browser folder changes nothing";
    EXPECT_EQ(browser.ShowDrive('E'), FolderChange::Missing) << "a drive whose folder is gone";
    EXPECT_EQ(browser.ShowDrive('Q'), FolderChange::NoSuchDrive);
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Sbk");
}

TEST_F(SoundFileBrowserTest, AnEntrysSourceIsShownWithOnlyItsInstrumentSelected) {
    browser.ShowFolder("C:\\SOUNDS\\SBK");
    ChooseFile("Synth.sbk");
    browser.instrumentRows().setSelected(0, true);

    // No file is called PIANO.SBK, and both Piano.SBK and piano.sbk match without case; Piano.SBK
    // is the one taken. The row belongs to the number in brackets, 5.
    EXPECT_EQ(browser.ShowEntrySource("005:002 - C:\\SOUNDS\\OTHER\\PIANO.SBK/Upright [005]"),
              FolderChange::Shown);
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Other");
    EXPECT_EQ(browser.CurrentFile(), "C:\\Sounds\\Other\\Piano.SBK")
        << "the name as stored, then without case";
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000 - Grand", "005 - Upright *"));
    EXPECT_EQ(browser.instrumentRows().currentIndex(), 1);

    // The brackets decide, not the leading patch: 001 is a row too, but [005] selects the 22 KHz
    // one.
    EXPECT_EQ(browser.ShowEntrySource("001:000 - C:\\SOUNDS\\SBK\\DRUMS.WAV/DRUMS.WAV [005]"),
              FolderChange::Shown);
    EXPECT_THAT(Rows(browser.instrumentRows()),
                ElementsAre("001 - 44 KHz - Mono", "005 - 22 KHz - Mono *", "009 - 11 KHz - Mono"));

    // A text without a source path, such as "short", is reported like a missing folder, and after
    // all three failures the folder of DRUMS.WAV is still shown.
    EXPECT_EQ(browser.ShowEntrySource("001:000 - D:\\GONE\\X.SBK/X [001]"), FolderChange::NoSuchDrive);
    EXPECT_EQ(browser.ShowEntrySource("001:000 - C:\\GONE\\X.SBK/X [001]"), FolderChange::Missing);
    EXPECT_EQ(browser.ShowEntrySource("short"), FolderChange::Missing);
    EXPECT_EQ(browser.folder(), "C:\\Sounds\\Sbk");
}

// SoundFont 2 files are listed in any case, also where the folder holds only a link to one (as
// /usr/share/sounds/sf2/default-GM.sf2 is); a font of several banks lists each preset with its bank,
// and an entry of the drum kit shows the kit's row, not the piano's of the same program.
TEST_F(SoundFileBrowserTest, SoundFont2FilesAndLinksToThemAreListedWithTheBanksOfTheirPresets) {
    home.Write("Fonts/Real/TimGM6mb.sf2", "");
    home.Write("Fonts/UPPER.SF2", "");
    fs::create_symlink(home.root() / "Fonts/Real/TimGM6mb.sf2", home.root() / "Fonts/default-GM.sf2");
    fs::create_symlink(home.root() / "Fonts/Real/gone.sf2", home.root() / "Fonts/dangling.sf2");
    fs::create_symlink(home.root() / "Fonts/Real", home.root() / "Fonts/Linked");
    // The header is filed under the link's path, not the target's, so the font is read by the name
    // in the list. The third argument of AddPreset is the bank; without it the preset is in bank
    // 0.
    talmiron.presetHeaders["C:\\Fonts\\default-GM.sf2"] = testsupport::SbkBuilder()
                                                              .AddPreset("Room", 8, 128)
                                                              .AddPreset("Standard", 0, 128)
                                                              .AddPreset("Celesta", 8)
                                                              .AddPreset("Piano 1", 0)
                                                              .PhdrData();
    api = talmiron.Install();

    ASSERT_EQ(browser.ShowFolder("C:\\FONTS"), FolderChange::Shown);
    EXPECT_THAT(browser.files(), ElementsAre("default-GM.sf2", "UPPER.SF2")) << "a dangling link is no file";
    EXPECT_THAT(Names(browser.folderRows()), ElementsAre("C:\\/", " Fonts/", "  Linked", "  Real"));
    ChooseFile("default-GM.sf2");
    // Rows sort by bank, then program, and carry both numbers, where the one-bank Synth.sbk shows
    // just "000 - Piano".
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000:000 - Piano 1", "000:008 - Celesta",
                                                            "128:000 - Standard", "128:008 - Room"));

    // [128:000] names bank and program; the plain [000] further down means bank 0. Without the
    // bank, Standard and Piano 1 would both match program 0.
    EXPECT_EQ(browser.ShowEntrySource("003:001 - C:\\FONTS\\DEFAULT-GM.SF2/Standard [128:000]"),
              FolderChange::Shown);
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000:000 - Piano 1", "000:008 - Celesta",
                                                            "128:000 - Standard *", "128:008 - Room"));
    EXPECT_EQ(browser.ShowEntrySource("004:001 - C:\\FONTS\\default-GM.sf2/Piano 1 [000]"),
              FolderChange::Shown);
    EXPECT_THAT(Rows(browser.instrumentRows()), ElementsAre("000:000 - Piano 1 *", "000:008 - Celesta",
                                                            "128:000 - Standard", "128:008 - Room"));
}

TEST(FolderChangeMessage, SaysWhatWentWrong) {
    EXPECT_EQ(FolderChangeMessage(FolderChange::Shown, "C:\\"), "");
    // Only the drive letter of the path is used, in upper case: q:\SBK gives Q:.
    EXPECT_EQ(FolderChangeMessage(FolderChange::NoSuchDrive, "q:\\SBK"), "Drive Q: is not available !");
    EXPECT_EQ(FolderChangeMessage(FolderChange::Missing, "C:\\OLD"), "The folder C:\\OLD does not exist !");
    EXPECT_EQ(FolderChangeMessage(FolderChange::Unreadable, "C:\\X"), "The folder C:\\X cannot be read !");
}

} // namespace
} // namespace kestravo
