// The about box's music over a recording library: MIDI closed when the box loads, KESTRAVO.MID of
// the program folder played when "&Play Music" is checked, stopped when it is cleared or the box
// unloads, and the check box kept in KESTRAVO.INI.
#include "app/core/startup/app_files.h"
#include "app/core/startup/settings.h"
#include "app/ui/about/about_music.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace {

using kestravo::AboutMusic;
using kestravo::testing::TempHome;

struct Sequencer {
    // The library reads this at the moment of the call, so a test can change the result between
    // two plays.
    uint32_t playResult = 0x0007; // device 7
    std::vector<std::string> calls;
};
// The library's lambdas capture nothing and find the test's recorder here. It is null outside
// SetUp and TearDown, and they use it without a check.
Sequencer* sequencer = nullptr;

kestravo::TalmironApi RecordingLibrary() {
    kestravo::TalmironApi api;
    api.AWEMIDI = [](int16_t on) -> int16_t {
        sequencer->calls.push_back("AWEMIDI " + std::to_string(on));
        return 1;
    };
    // The file is recorded too, so the tests can check the full path that is played.
    api.AWEPLAYMIDI = [](const char* file) {
        sequencer->calls.push_back(std::string("AWEPLAYMIDI ") + file);
        return sequencer->playResult;
    };
    api.AWESTOPMIDI = [](uint16_t device) -> uint32_t {
        sequencer->calls.push_back("AWESTOPMIDI " + std::to_string(device));
        return 0;
    };
    return api;
}

class AboutMusicTest : public ::testing::Test {
protected:
    void SetUp() override { sequencer = &recorded; }
    void TearDown() override { sequencer = nullptr; }

    // Swapping hands over the calls and empties the record, so each check sees just the calls made
    // since the last one. Called with the result ignored, it discards them.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        calls.swap(recorded.calls);
        return calls;
    }

    TempHome home;
    Sequencer recorded;
    kestravo::TalmironApi api = RecordingLibrary();
    kestravo::AppFiles files = kestravo::AppFiles::For("C:\\KESTRAVO", "C:\\KESTRAVO");
    // This must stay below api and files, since members are built in the order they are declared.
    // The recorder is set in SetUp, after this is built, and cleared before it is destroyed, so
    // neither its constructor nor its destructor may call the library.
    AboutMusic music{api, files.settingsFile, files.applicationDirectory};
};

constexpr const char* kPlay = "AWEPLAYMIDI C:\\KESTRAVO\\KESTRAVO.MID";

TEST_F(AboutMusicTest, NeverStoredTheBoxIsCheckedAndTheMusicPlaysUntilTheBoxUnloads) {
    music.Load();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AWEMIDI 0"});
    EXPECT_TRUE(music.playMusic());
    // A handle of -1 means that no device is playing.
    EXPECT_EQ(music.handle(), -1);

    music.Shown();
    EXPECT_EQ(Calls(), std::vector<std::string>{kPlay});
    EXPECT_EQ(music.handle(), 7);

    music.Unload();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AWESTOPMIDI 7"});
    EXPECT_EQ(music.handle(), -1);
    EXPECT_TRUE(kestravo::ReadPlayMusic(files.settingsFile));
}

TEST_F(AboutMusicTest, ClearingStopsTheMusicAndCheckingStartsItAgainFromTheBeginning) {
    music.Load();
    music.Shown();
    Calls();
    music.PlayMusicClicked(false);
    EXPECT_EQ(Calls(), std::vector<std::string>{"AWESTOPMIDI 7"});
    // Nothing is playing by now, so clearing again must not stop the device a second time.
    music.PlayMusicClicked(false);
    EXPECT_TRUE(Calls().empty());
    // A different device number shows that the handle comes from the new play and is not left over
    // from the first.
    recorded.playResult = 0x0009;
    music.PlayMusicClicked(true);
    // Checking the box while the music plays does not start it twice: a single play is recorded.
    music.PlayMusicClicked(true);
    EXPECT_EQ(Calls(), std::vector<std::string>{kPlay});
    EXPECT_EQ(music.handle(), 9);
    music.PlayMusicClicked(false);
    music.Unload();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AWESTOPMIDI 9"});
    EXPECT_FALSE(kestravo::ReadPlayMusic(files.settingsFile));
    // The setting is looked for in the file's text as well, where the number follows a blank after
    // the equals sign.
    EXPECT_NE(home.Read("KESTRAVO/KESTRAVO.INI").find("PlayMusic= 0"), std::string::npos);
}

TEST_F(AboutMusicTest, AStoredClearedBoxPlaysNothing) {
    // The setting has to be stored before Load for the box to come up cleared. MIDI is closed all
    // the same, but nothing is played, so Unload has nothing to stop.
    kestravo::SavePlayMusic(files.settingsFile, false);
    music.Load();
    music.Shown();
    music.Unload();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AWEMIDI 0"});
}

TEST_F(AboutMusicTest, MusicThatCannotPlayLeavesNoDeviceToStop) {
    // A low word of 0xFFFF under a non-zero high word stands for a failed play; the handle must
    // stay -1 and not become 65535.
    recorded.playResult = (0x0113u << 16) | 0xFFFF;
    music.Load();
    music.Shown();
    EXPECT_EQ(music.handle(), -1);
    Calls();
    music.Unload();
    EXPECT_TRUE(Calls().empty());
    // Checking the box again tries again.
    music.PlayMusicClicked(true);
    EXPECT_EQ(Calls(), std::vector<std::string>{kPlay});
}

} // namespace
