// Opening, closing and sending through the mapper, observed on the loopback device.
#include "lib/exports/talmiron.h"
#include "platform/midi.h"
#include "tests/lib/midi/midi_environment.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// SetUp records how many handles are open and TearDown closes MIDI and compares again, so a test
// that leaks a handle fails even when its own checks pass. A test that opens a handle itself has
// to close it before it ends.
class MidiConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        miditest::UseLoopback();
        baseline_ = platform::OpenMidiHandleCount();
    }
    void TearDown() override {
        // Tests may end open or closed, because closing while closed is accepted and changes
        // nothing.
        AWEMIDI(0);
        EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_);
    }
    size_t baseline_ = 0;
};

TEST_F(MidiConnectionTest, OpeningTwiceOpensOnceAndClosingWhileClosedDoesNothing) {
    ASSERT_EQ(AWEMIDI(1), 1);
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_ + 2); // the mapper output and input 0
    EXPECT_EQ(AWEMIDI(1), 1);
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_ + 2);
    EXPECT_EQ(AWEMIDI(0), 1);
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_);
    EXPECT_EQ(AWEMIDI(0), 1);
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_);
}

TEST_F(MidiConnectionTest, FailedInputOpenClosesTheOutputAgain) {
    uint16_t held = 0;
    // Holding input 0 here makes the input half of the next AWEMIDI(1) fail after its output half
    // could already have been opened.
    ASSERT_EQ(platform::MidiInOpen(0, &held, 0, 0), platform::MMSYSERR_NOERROR); // input 0 now busy
    EXPECT_EQ(AWEMIDI(1), 0);
    // The one extra handle is `held`. A count of two would mean that the mapper output stayed open
    // after the input failed.
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_ + 1);
    EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 0); // still closed
    // This has to come before the second open, which needs input 0, and before the handle count in
    // TearDown.
    platform::MidiInClose(held);

    EXPECT_EQ(AWEMIDI(1), 1); // and a later open works
}

TEST_F(MidiConnectionTest, FailedOutputOpenLeavesNothingOpen) {
    miditest::SetMidiSetting("Mapper", "no such device");
    EXPECT_EQ(AWEMIDI(1), 0);
    EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_);
    EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 0);
}

TEST_F(MidiConnectionTest, SendsTheLowBytesOfEachValue) {
    struct Case {
        int16_t status, data1, data2;
        uint32_t sent;
    };
    // The status goes in bits 0-7, data1 in bits 8-15 and data2 in bits 16-23, each cut to eight
    // bits. In the second case 0x1C0 becomes C0, 300 (0x12C) becomes 2C and 5 stays 05, giving
    // 0x00052CC0. In the third, -1, -2 and -3 become FF, FE and FD, and their sign bits must not
    // spill into the neighbouring bytes.
    const Case cases[] = {
        {0x90, 60, 100, 0x00643C90},
        {0x1C0, 300, 5, 0x00052CC0},
        {-1, -2, -3, 0x00FDFEFF},
    };
    ASSERT_EQ(AWEMIDI(1), 1);
    std::vector<uint32_t> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(AWEMIDISEND(c.status, c.data1, c.data2), 1);
        expected.push_back(c.sent);
    }
    EXPECT_EQ(platform::LoopbackSent(), expected);
}

TEST_F(MidiConnectionTest, SendWhileClosedSendsNothing) {
    EXPECT_EQ(AWEMIDISEND(0x90, 60, 100), 0);
    EXPECT_TRUE(platform::LoopbackSent().empty());
}

struct CheckCase {
    uint32_t message;
    int16_t result;
    uint16_t note, velocity; // what the cells hold afterwards (they start at 0xBEEF)
    uint32_t passedOn;
};

// GoogleTest finds this overload by argument lookup and names a failing case by its message;
// without it the parameter would be printed as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << "message 0x" << std::hex << c.message;
}

class CheckMidiDataTest : public MidiConnectionTest, public ::testing::WithParamInterface<CheckCase> {};

// The cells start at 0xBEEF, a value no single byte can produce, so a cell still holding it was
// not written. That is how the cases with result 0 show that both cells are left alone.
TEST_P(CheckMidiDataTest, ClearsTheChannelReportsNoteOnsAndPassesOn) {
    const auto& c = GetParam();
    ASSERT_EQ(AWEMIDI(1), 1);
    uint16_t note = 0xBEEF;
    uint16_t velocity = 0xBEEF;
    EXPECT_EQ(AWECHECKMIDIDATA(c.message, &note, &velocity), c.result);
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(velocity, c.velocity);
    EXPECT_EQ(platform::LoopbackSent(), std::vector<uint32_t>{c.passedOn});
}

// In 0x00403C93 the low byte 93 is a note-on, 3C is note 60 and 40 is velocity 64; clearing the
// low four bits gives 90 for the message passed on. A note-on with velocity 0 still counts as a
// note-on here. The last case expects 255, so the velocity is not cut to seven bits.
INSTANTIATE_TEST_SUITE_P(Messages, CheckMidiDataTest,
                         ::testing::Values(CheckCase{0x00403C93, 1, 60, 64, 0x00403C90}, // note-on ch 4
                                           CheckCase{0x00003C83, 0, 0xBEEF, 0xBEEF, 0x00003C80}, // note-off
                                           CheckCase{0x00003C9F, 1, 60, 0, 0x00003C90},          // velocity 0
                                           CheckCase{0x006407B5, 0, 0xBEEF, 0xBEEF, 0x006407B0}, // controller
                                           CheckCase{0x00FF7F9A, 1, 127, 255, 0x00FF7F90}));

TEST_F(MidiConnectionTest, CheckWhileClosedDecodesButPassesNothingOn) {
    uint16_t note = 0;
    uint16_t velocity = 0;
    EXPECT_EQ(AWECHECKMIDIDATA(0x00403C93, &note, &velocity), 1);
    EXPECT_EQ(note, 60);
    EXPECT_EQ(velocity, 64);
    EXPECT_TRUE(platform::LoopbackSent().empty());
}

} // namespace
