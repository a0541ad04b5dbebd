/*
 * Gives the whole test program one scratch folder and builds the MIDI settings and the recording
 * window on it. The folder exists only between the environment's SetUp and TearDown, so the
 * helpers that need it belong inside running tests. A recording window registers itself on
 * construction; posting threads append to its list under a mutex and wake a test that waits for a
 * number of messages.
 */
#include "tests/lib/midi/midi_environment.h"

#include "platform/midi.h"
#include "platform/profile.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace miditest {

namespace {

// The scratch folder as home, application and Windows directory for the whole program; it gives
// every variable back when the tests end.
class MidiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        scratch_->SetEnvironment("HOME", scratch_->Path().string());
    }
    void TearDown() override { scratch_.reset(); }
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
};

// Runs during static initialisation, before the tests start. GoogleTest owns the object and
// deletes it, so this pointer must not be deleted.
MidiEnvironment* environment =
    static_cast<MidiEnvironment*>(::testing::AddGlobalTestEnvironment(new MidiEnvironment));

} // namespace

std::filesystem::path WindowsDirectory() {
    return environment->scratch_->Path() / "windows";
}

void SetMidiSetting(const char* key, const char* value) {
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(platform::WritePrivateProfileString("MIDI", key, value, "SYSTEM.INI"));
}

void UseLoopback() {
    SetMidiSetting("Mapper", "loopback");
    SetMidiSetting("Input", "loopback");
    platform::LoopbackClear();
}

RecordingWindow::RecordingWindow() : handle_(platform::RegisterWindow(this)) {}

RecordingWindow::~RecordingWindow() {
    platform::UnregisterWindow(handle_);
}

void RecordingWindow::Queue(const platform::PostedMessage& message) {
    {
        std::lock_guard lock(mutex_);
        // The thread id is that of whoever calls Queue, which lets a test tell a post by a device
        // from one made on its own thread.
        received_.push_back({message, std::this_thread::get_id()});
    }
    arrived_.notify_all();
}

std::vector<Received> RecordingWindow::WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // On a timeout the messages received so far are returned, so callers have to check the size
    // before they index.
    arrived_.wait_for(lock, testsupport::kConditionLimit, [&] { return received_.size() >= count; });
    return received_;
}

std::vector<Received> RecordingWindow::Messages() {
    std::lock_guard lock(mutex_);
    return received_;
}

} // namespace miditest
