/*
 * Gives the MIDI tests a private home and Windows folder, helpers to choose devices in SYSTEM.INI,
 * and a window that records posted messages. The environment variables are set before the first
 * test runs, and the folders are removed after the last. Messages may arrive on other threads, so
 * a mutex guards the recorded list and a condition variable wakes the waiting test.
 */
#include "midi_environment.h"

#include "platform/midi.h"
#include "platform/profile.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace miditest {

namespace {

class MidiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("kestravo-midi-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "windows");
        std::filesystem::create_directories(root_ / "home");
        ::setenv("WINDIR", (root_ / "windows").c_str(), 1);
        ::setenv("KESTRAVO_HOME", (root_ / "home").c_str(), 1);
        ::setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_;
};

// Registered during static initialization, before the tests run. GoogleTest owns and deletes the
// object, so this pointer must not be deleted here.
MidiEnvironment* environment =
    static_cast<MidiEnvironment*>(::testing::AddGlobalTestEnvironment(new MidiEnvironment));

} // namespace

std::filesystem::path WindowsDirectory() {
    return environment->root_ / "windows";
}

void SetMidiSetting(const char* key, const char* value) {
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
        received_.push_back({message, std::this_thread::get_id()});
    }
    arrived_.notify_all();
}

std::vector<Received> RecordingWindow::WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // After 5 seconds it gives up and returns what has arrived, so callers must check the size
    // before indexing.
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return received_.size() >= count; });
    return received_;
}

std::vector<Received> RecordingWindow::Messages() {
    std::lock_guard lock(mutex_);
    return received_;
}

} // namespace miditest
