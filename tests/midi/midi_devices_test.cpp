// The device list, the logging device and the host backend as this machine has it.
#include "midi_environment.h"
#include "platform/midi.h"
#include "talmiron.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// A newline at the end of the file adds no empty entry, and a file that cannot be opened gives an
// empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LogDeviceTest, WritesOneLinePerMessageWithItsOwnLength) {
    const auto log = miditest::WindowsDirectory() / "sent.log";
    // Removed first, so that lines from an earlier run cannot be counted.
    std::filesystem::remove(log);
    miditest::UseLoopback();
    // Must come after UseLoopback, which sets Mapper to the loopback.
    miditest::SetMidiSetting("Mapper", "log");
    miditest::SetMidiSetting("LogFile", log.c_str());
    ASSERT_EQ(AWEMIDI(1), 1);
    AWEMIDISEND(0x90, 60, 100);
    AWEMIDISEND(0xC3, 5, 99); // program change: one data byte
    AWEMIDISEND(0xE0, 0, 64);
    AWEMIDISEND(0xF8, 0, 0); // clock: the status alone
    AWEMIDI(0);
    // Bytes are written as two upper-case hex digits: 60 is 3C and 100 is 64. The 99 passed with
    // the program change does not appear.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"90 3C 64", "C3 05", "E0 00 40", "F8"}));
}

TEST(MidiDevicesTest, TheHostBackendIsThereExactlyWhenTheHostHasASequencer) {
    miditest::UseLoopback();
    // This is the device node of the ALSA sequencer. Both outcomes are valid, so the test follows
    // the machine instead of requiring one.
    const bool hostHasSequencer = std::filesystem::exists("/dev/snd/seq");
    EXPECT_EQ(platform::HostMidiAvailable(), hostHasSequencer);
    // Three devices are there on any machine, and the host backend adds the fourth.
    EXPECT_EQ(platform::MidiOutGetNumDevs(), hostHasSequencer ? 4 : 3);
    EXPECT_EQ(platform::MidiOutGetDevName(0), "card");

    miditest::SetMidiSetting("Mapper", "host");
    uint16_t handle = 0;
    const uint32_t opened = platform::MidiOutOpen(platform::kMidiMapper, &handle);
    if (hostHasSequencer) {
        EXPECT_EQ(opened, platform::MMSYSERR_NOERROR);
        platform::MidiOutClose(handle);
    } else {
        EXPECT_EQ(opened, platform::MMSYSERR_NODRIVER);
        // Everything else still works: the default mapper target takes messages.
        miditest::SetMidiSetting("Mapper", nullptr);
        // Compared as a difference, so messages dropped by earlier tests do not matter.
        const uint64_t before = platform::CardSynthPlaceholderDropped();
        ASSERT_EQ(AWEMIDI(1), 1);
        EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 1);
        AWEMIDI(0);
        EXPECT_EQ(platform::CardSynthPlaceholderDropped(), before + 1);
    }
}

} // namespace
