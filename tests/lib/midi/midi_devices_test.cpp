// The device list, the logging device and the host backend as this machine has it.
#include "lib/exports/talmiron.h"
#include "platform/midi.h"
#include "platform/midi_targets.h"
#include "tests/lib/midi/midi_environment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// A file that cannot be opened gives an empty list, because the first getline fails at once; a
// missing log therefore shows up as a failed comparison.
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
    // A log left from earlier would add its lines to the comparison. Removing a file that does not
    // exist is no error.
    std::filesystem::remove(log);
    miditest::UseLoopback();
    miditest::SetMidiSetting("Mapper", "log");
    miditest::SetMidiSetting("LogFile", log.c_str());
    ASSERT_EQ(AWEMIDI(1), 1);
    AWEMIDISEND(0x90, 60, 100);
    AWEMIDISEND(0xC3, 5, 99); // program change: one data byte
    AWEMIDISEND(0xE0, 0, 64);
    AWEMIDISEND(0xF8, 0, 0); // clock: the status alone
    // The log is read only after the close, so the check does not depend on when the device writes
    // its lines out.
    AWEMIDI(0);
    // The status decides how many data bytes are written: the 99 sent with C3 and both zeros sent
    // with F8 are dropped, while E0 keeps its zero data byte. Values appear as two-digit
    // hexadecimal, so 60 is 3C and 64 is 40.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"90 3C 64", "C3 05", "E0 00 40", "F8"}));
}

TEST(MidiDevicesTest, TheHostBackendIsThereExactlyWhenTheHostHasASequencer) {
    miditest::UseLoopback();
    const bool hostHasSequencer = std::filesystem::exists("/dev/snd/seq");
    EXPECT_EQ(platform::HostMidiAvailable(), hostHasSequencer);
    // The library has loaded the card, which registered its synthesizer first.
    EXPECT_EQ(platform::MidiOutGetNumDevs(), hostHasSequencer ? 4 : 3);
    EXPECT_EQ(platform::MidiOutGetDevName(0), "card");
    EXPECT_EQ(platform::MidiOutGetDevName(1), "loopback");

    miditest::SetMidiSetting("Mapper", "host");
    uint16_t handle = 0;
    // Opening through the platform rather than AWEMIDI exposes the error code, which tells a
    // missing driver from other failures.
    const uint32_t opened = platform::MidiOutOpen(platform::kMidiMapper, &handle);
    if (hostHasSequencer) {
        EXPECT_EQ(opened, platform::MMSYSERR_NOERROR);
        platform::MidiOutClose(handle);
    } else {
        EXPECT_EQ(opened, platform::MMSYSERR_NODRIVER);
        // Everything else still works: the loopback takes messages.
        miditest::SetMidiSetting("Mapper", "loopback");
        ASSERT_EQ(AWEMIDI(1), 1);
        EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 1);
        AWEMIDI(0);
        EXPECT_EQ(platform::LoopbackSentCount(), 1u);
    }
}

// The test keeps its own shared pointer to this port, so the recorded messages can still be read
// after the platform has let go of it.
class CountingOutput : public platform::MidiOutputPort {
public:
    void Send(uint32_t message) override { sent.push_back(message); }
    std::vector<uint32_t> sent;
};

// Publishes the address of its delivery function through `slot` while it lives and sets the slot
// to null when destroyed, so the test can see when the platform ends the input. The slot is held
// by reference and must outlive the port. The published pointer leads into this object and is
// valid only as long as the object is.
class ForwardingInput : public platform::MidiInputPort {
public:
    explicit ForwardingInput(platform::MidiDelivery delivery, platform::MidiDelivery*& slot) : slot_(slot) {
        delivery_ = std::move(delivery);
        slot_ = &delivery_;
    }
    ~ForwardingInput() override { slot_ = nullptr; }

private:
    platform::MidiDelivery delivery_;
    platform::MidiDelivery*& slot_;
};

TEST(MidiDevicesTest, ComponentsRegisterTheirOwnTargetsAndWithdrawThem) {
    miditest::UseLoopback();
    auto output = std::make_shared<CountingOutput>();
    EXPECT_FALSE(platform::RegisterMidiOutput("loopback", [output] { return output; }))
        << "the platform's own";
    ASSERT_TRUE(platform::RegisterMidiOutput("synth", [output] { return output; }));
    EXPECT_FALSE(platform::RegisterMidiOutput("synth", [output] { return output; }));
    EXPECT_EQ(platform::MidiOutGetDevName(1), "synth") << "after the card, which registered first";
    EXPECT_EQ(platform::MidiOutGetDevName(2), "loopback");
    // The different case is deliberate: the name was registered as "synth" and has to be found all
    // the same.
    miditest::SetMidiSetting("Mapper", "SYNTH");
    ASSERT_EQ(AWEMIDI(1), 1);
    EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 1);
    platform::WithdrawMidiOutput("synth");
    // Only the test's own pointer may remain. A copy kept by the open port, by the factory or by
    // one of the refused registrations would raise the count.
    EXPECT_EQ(output.use_count(), 1) << "the open port and the factory went with the withdrawal";
    EXPECT_EQ(AWEMIDISEND(0x90, 61, 100), 1) << "an open handle drops what it gets";
    AWEMIDI(0);
    // The second send reported success but must not arrive: 0x643C90 is note 60, and note 61 would
    // have added 0x643D90.
    EXPECT_EQ(output->sent, std::vector<uint32_t>{0x643C90});
    EXPECT_EQ(platform::MidiOutGetDevName(1), "loopback");

    platform::MidiDelivery* delivery = nullptr;
    ASSERT_TRUE(platform::RegisterMidiInput("driver", [&delivery](platform::MidiDelivery deliver) {
        return std::make_unique<ForwardingInput>(std::move(deliver), delivery);
    }));
    // The input named in the setting is listed first, so changing it renumbers the devices:
    // "driver" moves from 0 to 1, and the open below has to use index 1.
    miditest::SetMidiSetting("Input", "driver");
    EXPECT_EQ(platform::MidiInGetDevName(0), "driver");
    miditest::SetMidiSetting("Input", "loopback");
    EXPECT_EQ(platform::MidiInGetDevName(0), "loopback");
    EXPECT_EQ(platform::MidiInGetDevName(1), "driver");
    uint16_t input = 0;
    ASSERT_EQ(platform::MidiInOpen(1, &input, 0, 0), platform::MMSYSERR_NOERROR);
    EXPECT_NE(delivery, nullptr);
    platform::WithdrawMidiInput("driver");
    EXPECT_EQ(delivery, nullptr) << "the withdrawal ended the open input";
    // Withdrawal destroys the port but not the caller's handle, which still has to be closed and
    // closes without error.
    EXPECT_EQ(platform::MidiInClose(input), platform::MMSYSERR_NOERROR);
    // The setting still names the withdrawn "SYNTH" and is stored in a file that outlasts this
    // test.
    miditest::SetMidiSetting("Mapper", "loopback");
}

} // namespace
