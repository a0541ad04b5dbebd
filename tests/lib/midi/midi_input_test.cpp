// MIDI input reaching the registered window as posted messages from the device's own thread.
#include "lib/exports/talmiron.h"
#include "platform/midi.h"
#include "tests/lib/midi/midi_environment.h"

#include <gtest/gtest.h>

namespace {

using platform::MM_MIM_CLOSE;
using platform::MM_MIM_DATA;
using platform::MM_MIM_OPEN;

// The registered window outlives a single test, so SetUp asks for it without changing it (second
// argument 0) and TearDown puts it back (second argument 1).
class MidiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        miditest::UseLoopback();
        previous_ = AWEREGISTERHANDLE(0, 0);
    }
    void TearDown() override {
        AWEMIDI(0);
        AWEREGISTERHANDLE(previous_, 1);
    }
    uint16_t previous_ = 0;
};

TEST_F(MidiInputTest, ReceivedMessagesArePostedToTheWindowOfTheOpen) {
    miditest::RecordingWindow window;
    miditest::RecordingWindow later;
    AWEREGISTERHANDLE(window.Handle(), 1);
    ASSERT_EQ(AWEMIDI(1), 1);
    // The open message is awaited first because its wParam carries the input handle that the later
    // messages are compared with.
    const auto opened = window.WaitFor(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].message.message, MM_MIM_OPEN);
    const uint16_t input = opened[0].message.wParam;
    EXPECT_NE(input, 0);

    // Registering another window between the open and the first message shows that the target is
    // fixed when the input is opened, not looked up for each message.
    AWEREGISTERHANDLE(later.Handle(), 1); // the open input keeps its window
    platform::LoopbackInject(0x00403C93);
    platform::LoopbackInject(0x00003C83);
    // WaitFor counts everything since the window was made: the open message is entry 0, and the
    // two injected messages are entries 1 and 2.
    const auto received = window.WaitFor(3);
    ASSERT_EQ(received.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(received[i].message.window, window.Handle());
        EXPECT_EQ(received[i].message.message, MM_MIM_DATA);
        EXPECT_EQ(received[i].message.wParam, input);
        EXPECT_NE(received[i].thread, std::this_thread::get_id()); // posted by the device, not called
    }
    EXPECT_EQ(received[1].message.lParam, 0x00403C93);
    EXPECT_EQ(received[2].message.lParam, 0x00003C83);

    ASSERT_EQ(AWEMIDI(0), 1);
    const auto closed = window.WaitFor(4);
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed[3].message.message, MM_MIM_CLOSE);
    EXPECT_EQ(closed[3].message.wParam, input);
    // Checked after the close message has arrived, so the whole life of the input is covered.
    EXPECT_TRUE(later.Messages().empty());
}

// Absence is shown by order, not by waiting for a time. The injections before the open and after
// the close carry 90 and 91 in their low byte, the last one 92; had either of the first two been
// delivered, it would have pushed the later messages back and the fourth entry would not be the
// one ending in 92.
TEST_F(MidiInputTest, NothingIsPostedWhileMidiIsClosedOrAfterClosing) {
    miditest::RecordingWindow window;
    AWEREGISTERHANDLE(window.Handle(), 1);
    platform::LoopbackInject(0x00403C90); // before the open: nobody listens
    ASSERT_EQ(AWEMIDI(1), 1);
    ASSERT_EQ(AWEMIDI(0), 1);
    platform::LoopbackInject(0x00403C91); // after the close

    // A second open's messages mark the point by which the injections above were delivered.
    ASSERT_EQ(AWEMIDI(1), 1);
    platform::LoopbackInject(0x00403C92);
    // Four messages are open, close, open and data; the close of the second open is left to
    // TearDown.
    const auto received = window.WaitFor(4);
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].message.message, MM_MIM_OPEN);
    EXPECT_EQ(received[1].message.message, MM_MIM_CLOSE);
    EXPECT_EQ(received[2].message.message, MM_MIM_OPEN);
    EXPECT_EQ(received[3].message.message, MM_MIM_DATA);
    EXPECT_EQ(received[3].message.lParam, 0x00403C92);
}

} // namespace
