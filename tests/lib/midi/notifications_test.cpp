// The registered window and the bank-switch notification.
#include "lib/exports/talmiron.h"
#include "tests/lib/midi/midi_environment.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Saves and restores the registered window, which is shared by the whole program, so that no test
// leaves the handle of a destroyed window behind.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = AWEREGISTERHANDLE(0, 0); }
    void TearDown() override { AWEREGISTERHANDLE(previous_, 1); }
    uint16_t previous_ = 0;
};

// With 0 as second argument the first one is ignored, so asking with 7 still gives 42. With 1 the
// call stores the value, and it returns the new one: unregistering gives 0, not the former 42.
TEST_F(NotificationsTest, AskingChangesNothingAndZeroUnregisters) {
    AWEREGISTERHANDLE(42, 1);
    EXPECT_EQ(AWEREGISTERHANDLE(7, 0), 42);
    EXPECT_EQ(AWEREGISTERHANDLE(0, 0), 42);
    EXPECT_EQ(AWEREGISTERHANDLE(0, 1), 0);
    EXPECT_EQ(AWEREGISTERHANDLE(9, 0), 0);
}

TEST_F(NotificationsTest, LoadBankPostsTheValueToTheRegisteredWindow) {
    miditest::RecordingWindow window;
    AWEREGISTERHANDLE(window.Handle(), 1);
    AWENOTIFYLOADBANK(5);
    const auto received = window.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message.message, 6024);
    EXPECT_EQ(received[0].message.wParam, 0);
    EXPECT_EQ(received[0].message.lParam, 5);
}

TEST_F(NotificationsTest, AnOutsideCallerHandsAPathTheApplicationReadsBack) {
    miditest::RecordingWindow window;
    AWEREGISTERHANDLE(window.Handle(), 1);
    // Only the address travels in the message, not the text, so the characters must still exist
    // when the window's owner reads them, after the posting thread has ended. Static storage
    // ensures that and lets the lambda use the array without capturing it.
    static const char path[] = "C:\\BANKS\\LIVE.AWB";
    std::thread driver([] { AWENOTIFYLOADBANK(reinterpret_cast<intptr_t>(path)); });
    driver.join();
    const auto received = window.WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    const auto* address = reinterpret_cast<const char*>(received[0].message.lParam);
    std::string text;
    // Reads up to the terminating zero, one byte for each call, as an application that only holds
    // the number would.
    for (uint16_t i = 0; AWEUTILGETCHAR(address, i) != 0; ++i) {
        text += static_cast<char>(AWEUTILGETCHAR(address, i));
    }
    EXPECT_EQ(text, path);
}

TEST_F(NotificationsTest, NothingIsPostedWithoutARegisteredWindow) {
    // Being known to the platform is not enough to receive the notification; only the handle given
    // to AWEREGISTERHANDLE counts.
    miditest::RecordingWindow window; // exists, but is not the registered one
    AWEREGISTERHANDLE(0, 1);
    AWENOTIFYLOADBANK(5);
    EXPECT_TRUE(window.Messages().empty());
}

} // namespace
