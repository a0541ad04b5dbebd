/*
 * Tests how settings are read from and written to the INI file, what applies when the file or a
 * key is absent, and which file names and WIN.INI entries are built. Tests save through the
 * functions or write raw text, then read back or compare the text itself. The fixture is built
 * anew for each test with its own temporary home, so no file carries over.
 */
#include "app/core/startup/app_files.h"
#include "app/core/startup/settings.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::Lines;
using testing::TempHome;

class SettingsTest : public ::testing::Test {
protected:
    TempHome home;
    // The path handed to the functions under test; text() reads the same file raw, so a test can
    // check the written form apart from the reader.
    std::string file() const { return (home.app() / "KESTRAVO.INI").string(); }
    std::string text() const { return home.Read("KESTRAVO/KESTRAVO.INI"); }
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    const Settings s = ReadSettings(file());
    EXPECT_EQ(s.windowState, 0);
    EXPECT_EQ(s.left, -1);
    EXPECT_EQ(s.top, -1);
    EXPECT_EQ(s.defaultPath, "C:\\");
    EXPECT_EQ(s.defaultPathAwb, "C:\\");
    for (Option option : kAllOptions) {
        // Only KnownFX defaults to -1, so only its box is set.
        EXPECT_EQ(s.option(option), option == Option::KnownFX) << OptionSettingsKey(option);
    }
    // The two flags read on their own have opposite defaults: the keyboard is closed, the music
    // plays.
    EXPECT_FALSE(ReadKeyboardSetting(file()));
    EXPECT_TRUE(ReadPlayMusic(file()));
}

TEST_F(SettingsTest, WrittenFormsAndOrder) {
    Settings s;
    s.windowState = 0;
    s.left = 1230;
    s.top = 45;
    s.defaultPath = "C:\\SOUNDS\\";
    s.defaultPathAwb = "D:\\BANKS\\";
    // Do not match these by position with the lines below: the fourth and fifth values are false
    // and true, while the fourth and fifth option lines are DockKeyboard=-1 and KeepMidi= 0.
    s.options = {true, false, true, false, true, false, false, true};
    s.keyboardOpen = true;
    s.recentFiles = {"C:\\A.AWB", "", "C:\\C.AWB", "", "", ""};
    SaveSettings(file(), s);

    // A set box is written as -1 and a cleared one as 0 with a blank in front. Free recent places
    // get a line too, so the others keep their numbers.
    const std::vector<std::string> expected = {"[Window]",
                                               "State=0",
                                               "Left=1230",
                                               "Top=45",
                                               "[Settings]",
                                               "DefaultPath=C:\\SOUNDS\\",
                                               "DefaultPathAWB=D:\\BANKS\\",
                                               "AutomaticOnChange=-1",
                                               "DisplayUsed= 0",
                                               "SaveLoadBank=-1",
                                               "DockKeyboard=-1",
                                               "KeepMidi= 0",
                                               "OnTop= 0",
                                               "KnownFX= 0",
                                               "AutomaticFX=-1",
                                               "Keyboard=-1",
                                               "[URL]",
                                               "File1=C:\\A.AWB",
                                               "File2=",
                                               "File3=C:\\C.AWB",
                                               "File4=",
                                               "File5=",
                                               "File6="};
    std::vector<std::string> lines;
    for (const std::string& line : Lines(text())) {
        // Blank lines between sections are ignored; order and exact text of the rest are not.
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    EXPECT_EQ(lines, expected);

    const Settings back = ReadSettings(file());
    EXPECT_EQ(back.left, 1230);
    EXPECT_EQ(back.top, 45);
    EXPECT_EQ(back.defaultPath, s.defaultPath);
    EXPECT_EQ(back.defaultPathAwb, s.defaultPathAwb);
    EXPECT_EQ(back.options, s.options);
    EXPECT_EQ(back.recentFiles, s.recentFiles);
    // The keyboard flag is saved with the other settings but checked here through its own reader.
    EXPECT_TRUE(ReadKeyboardSetting(file()));
}

TEST_F(SettingsTest, MinimisedOrMaximisedWindowKeepsTheLastNormalPosition) {
    home.Write("KESTRAVO/KESTRAVO.INI", "[Window]\r\nState=0\r\nLeft=300\r\nTop=400\r\n");
    // The second round starts from the file the first one wrote, so it also proves that the stored
    // 300 and 400 survived.
    for (int state : {1, 2}) {
        Settings s;
        s.windowState = state;
        // Where Windows puts a minimised window. If it were saved, the window would come back off
        // the screen.
        s.left = -32000;
        s.top = -32000;
        SaveSettings(file(), s);
        const Settings back = ReadSettings(file());
        EXPECT_EQ(back.windowState, state);
        EXPECT_EQ(back.left, 300);
        EXPECT_EQ(back.top, 400);
    }
}

TEST_F(SettingsTest, BoxesAreSetByAnyNonZeroValueInEitherForm) {
    // Mixes -1, 1 and 7 with zeros written with and without a blank, and ends lines with a bare
    // line feed.
    home.Write("KESTRAVO/KESTRAVO.INI", "[Settings]\nAutomaticOnChange=-1\nDisplayUsed= "
                                        "0\nSaveLoadBank=1\nOnTop=0\nKnownFX= 0\nKeyboard= 7\n");
    const Settings s = ReadSettings(file());
    EXPECT_TRUE(s.option(Option::AutomaticOnChange));
    EXPECT_FALSE(s.option(Option::DisplayUsed));
    EXPECT_TRUE(s.option(Option::SaveLoadBank));
    EXPECT_FALSE(s.option(Option::OnTop));
    EXPECT_FALSE(s.option(Option::KnownFX));
    EXPECT_TRUE(ReadKeyboardSetting(file()));
}

TEST_F(SettingsTest, KeysOfOtherWindows) {
    // No file exists yet, so 3 is the default root key.
    EXPECT_EQ(ReadKeyboardWindowSettings(file()).rootKey, 3);
    SaveKeyboardWindowSettings(file(), {150, 2250, 1}, true);
    // The flag says whether the position is written. With false, left and top stay at 150 and 2250
    // from the first save, while the root key still changes to 2.
    SaveKeyboardWindowSettings(file(), {-9, -9, 2}, false); // minimised: position kept
    const KeyboardWindowSettings keyboard = ReadKeyboardWindowSettings(file());
    EXPECT_EQ(keyboard.left, 150);
    EXPECT_EQ(keyboard.top, 2250);
    EXPECT_EQ(keyboard.rootKey, 2);

    SavePlayMusic(file(), false);
    EXPECT_FALSE(ReadPlayMusic(file()));
    EXPECT_NE(text().find("PlayMusic= 0"), std::string::npos);

    // The saves above have created the file but wrote no SysEx texts, so these are defaults for
    // absent keys.
    const SysExTextParts sysex = ReadSysExTextParts(file());
    EXPECT_EQ(sysex.prev, "F0 41 57 45");
    EXPECT_EQ(sysex.post, "F7");
}

TEST_F(SettingsTest, FileNamesAndWinIniEntries) {
    // Both folders are the same here, so this does not show which of them a given file name is
    // built from.
    const AppFiles files = AppFiles::For("C:\\KESTRAVO", "C:\\KESTRAVO");
    EXPECT_EQ(files.settingsFile, "C:\\KESTRAVO\\KESTRAVO.INI");
    EXPECT_EQ(files.dataFile, "C:\\KESTRAVO\\KESTRAVO.DAT");
    EXPECT_EQ(files.fxSetFile, "C:\\KESTRAVO\\FX.DAT");
    EXPECT_EQ(files.helpFile, "C:\\KESTRAVO\\KESTRAVO.HLP");

    WriteWinIniEntries(files);
    // The entries are searched for as plain text, so their section and order are not checked; the
    // file is printed when one is not found.
    const std::string winIni = home.Read("windows/WIN.INI");
    for (const char* entry : {"AWB=C:\\KESTRAVO\\KESTRAVO.EXE", "INI=C:\\KESTRAVO\\KESTRAVO.INI",
                              "HLP=C:\\KESTRAVO\\KESTRAVO.HLP", "DLL=C:\\KESTRAVO\\TALMIRON.DLL",
                              "AWE Control=C:\\KESTRAVO\\KESTRAVO.DLL"}) {
        EXPECT_NE(winIni.find(entry), std::string::npos) << entry << "\n" << winIni;
    }
}

} // namespace
} // namespace kestravo
