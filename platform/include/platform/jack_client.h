#pragma once
// A client of a JACK server for the card and its drivers. It never starts a server (JACK's own
// autostart would spawn jackd on a machine where none runs), and while it lives it follows the
// server: when the server stops it says so and waits; when a server answers again it registers its
// ports again and makes its connections again. JACK's own messages go nowhere unless the
// environment variable KESTRAVO_SOUND_LOG is set (see sound_log.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct JackMidiEvent {
    uint32_t frame = 0; // within the period
    std::span<const uint8_t> bytes;
};

// One period of JACK's process thread: the outputs to fill and the MIDI that arrived.
struct JackPeriod {
    uint32_t frames = 0;
    std::span<float* const> outputs; // one per named audio output, `frames` samples each
    std::span<const JackMidiEvent> midi;
};

struct JackClientSpec {
    std::string name;                      // the client's name (JACK adds "-01" when it is taken)
    std::vector<std::string> audioOutputs; // audio output port names
    std::string midiInput;                 // a MIDI input port name, "" for none
    bool connectOutputs = false;           // outputs to the server's playback ports, in order
};

// What the client's owner is told whenever it changes.
struct JackState {
    bool connected = false;
    std::string server;                   // the server's name
    std::string client;                   // the name the server gave the client
    uint32_t sampleRate = 0;              // of the server, while connected
    std::vector<std::string> connections; // "output -> playback port" made at the last connect
    bool noPlaybackPorts = false;         // asked to connect, but the server has none
    bool lost = false;                    // the server stopped while the client was on it
};

// Runs in JACK's realtime thread: no waiting, no allocation.
using JackProcess = std::function<void(const JackPeriod& period)>;
// Runs in the client's own thread whenever the server comes or goes (not for the constructor's first
// try: State() tells that one).
using JackStateChange = std::function<void(const JackState& state)>;
// Runs before each first period on a server (in the constructor or the client's own thread): the
// server's sample rate, which the sound must be made at.
using JackPrepare = std::function<void(uint32_t sampleRate)>;

// The server clients of this process talk to: $JACK_DEFAULT_SERVER, else "default".
std::string JackServerName();
// Whether a JACK server answers now (a client opens without starting one).
bool JackServerAnswers();

class JackClient {
public:
    // Joins the server now when one answers; otherwise, and after the server has stopped, it asks
    // again every half second while it lives.
    JackClient(JackClientSpec spec, JackProcess process, JackStateChange change = {},
               JackPrepare prepare = {});
    ~JackClient(); // the client and its ports are gone from the server when this returns
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    JackState State() const;

private:
    friend bool JackServerAnswers(); // leaves the platform's clients time to hear of its probe
    struct Live;
    std::unique_ptr<Live> live_;
};

} // namespace platform
