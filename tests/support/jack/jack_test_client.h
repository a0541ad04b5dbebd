#pragma once
// A JACK client of a test's own, on the server JACK_DEFAULT_SERVER names: a MIDI output that sends
// what it is given as one event each at the start of the next period, and audio inputs that record
// everything from the moment they exist. Outside programs' ports are found and connected by name.
#include <atomic>
#include <cstdint>
#include <jack/jack.h>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class JackTestClient {
public:
    // Ports "midi_out" (when midiOutput) and "in_1" ... "in_<audioInputs>"; `seconds` of recording.
    JackTestClient(const std::string& name, bool midiOutput, int audioInputs, double seconds = 20);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool Ok() const { return client_ != nullptr; }
    std::string Name() const; // the client's name on the server
    uint32_t SampleRate() const;

    // Sent as one MIDI event at frame 0 of the next period.
    void Send(std::vector<uint8_t> event);
    // The frame time (JACK's clock) of the period the last event went out in; 0 before any.
    uint64_t LastSentAt() const { return lastSentAt_; }

    // What input `index` (from 0) recorded so far, and the frame time of its first sample.
    std::vector<float> Recorded(int index) const;
    uint64_t RecordingStart() const { return recordingStart_; }
    // Forgets what was recorded; the next period starts a new recording.
    void Restart();

    // The periods this client has run: a connection made now carries data from the second period
    // after it at the latest (the server switches its graph between periods).
    uint64_t Periods() const { return periods_; }
    // Connects two ports by full name ("client:port"); true when connected.
    bool Connect(const std::string& from, const std::string& to);
    // The full names of the ports whose names match the regular expression.
    std::vector<std::string> Ports(const std::string& pattern) const;
    bool HasPort(const std::string& fullName) const;

private:
    static int Process(jack_nframes_t frames, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* midiOut_ = nullptr;
    std::vector<jack_port_t*> inputs_;
    std::vector<std::vector<float>> recorded_;
    std::atomic<size_t> written_{0};
    std::atomic<uint64_t> recordingStart_{0};
    std::atomic<bool> restart_{true};
    std::atomic<uint64_t> lastSentAt_{0};
    std::atomic<uint64_t> periods_{0};
    std::mutex pendingMutex_;
    std::vector<std::vector<uint8_t>> pending_;
};

} // namespace testsupport
