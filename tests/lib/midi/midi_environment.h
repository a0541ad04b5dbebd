#pragma once
// Shared set-up of the MIDI tests: a Windows directory of their own, the mapper and input on the
// loopback, and a window that records what is posted to it.
#include "platform/messages.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace miditest {

// The temporary Windows directory made for this test program.
std::filesystem::path WindowsDirectory();
// Writes key=value into [MIDI] of SYSTEM.INI.
void SetMidiSetting(const char* key, const char* value);
// Mapper and input on the loopback, loopback emptied.
void UseLoopback();

struct Received {
    platform::PostedMessage message;
    std::thread::id thread;
};

class RecordingWindow : public platform::MessageSink {
public:
    RecordingWindow();
    ~RecordingWindow() override;

    platform::WindowHandle Handle() const { return handle_; }
    void Queue(const platform::PostedMessage& message) override;
    // Waits (up to a few seconds, for a slow machine) until `count` messages have arrived.
    std::vector<Received> WaitFor(size_t count);
    std::vector<Received> Messages();

private:
    platform::WindowHandle handle_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Received> received_;
};

} // namespace miditest
