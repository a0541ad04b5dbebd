#pragma once
// Where the card's sound goes, chosen by SBWIN.INI "AWE32" "Audio": "auto" (the default: JACK when a
// JACK server already runs, else PipeWire or PulseAudio, then ALSA), one FluidSynth driver by name
// ("jack" is the card's own JACK client), "none", or "file:<path>" to record everything the card
// plays into a WAV file (a DOS path or a host path). A missing sound device is not a failure of the
// card: it plays into nothing and says so in its status. No choice ever starts a sound server.
//
// On JACK the card is the client "KESTRAVO AWE32": audio outputs "left" and "right", connected to
// the server's playback ports unless "JackConnect" is 0, and, when "MidiIn" includes JACK, the MIDI
// input port "KESTRAVO AWE32" that JACK sequencers play. The client follows its server: when it
// stops the card says so and keeps running; when a server answers again the card is back on it.
#include "card/synth/fluid_handles.h"
#include "card/synth/synth_engine.h"
#include "platform/jack_client.h"
#include "platform/midi_targets.h"
#include "platform/midi_transports.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace card::synth {

inline constexpr const char* kCardPortName = "KESTRAVO AWE32";

struct AudioSetting {
    enum class Kind { Auto, Driver, None, File };
    Kind kind = Kind::Auto;
    std::string driver; // Kind::Driver, lower case
    std::string file;   // Kind::File: the path as written
    bool connectJack = true;                 // "JackConnect": outputs to the playback ports
    platform::MidiTransports midiIn{};       // "MidiIn": where other programs play the card
};

// Blanks and case do not matter in the keywords; an empty text is "auto".
AudioSetting ParseAudioSetting(std::string_view text);
// "Audio", "JackConnect" (default 1) and "MidiIn" ("both", the default, "alsa", "jack", "none")
// of SBWIN.INI [AWE32].
AudioSetting ReadAudioSetting();
// The FluidSynth drivers "auto" tries, in order, when no JACK server runs.
std::vector<std::string> AutoDrivers();

// What the card's JACK client needs from the card.
struct CardJackLink {
    platform::MidiDelivery midi; // short messages from the JACK MIDI port, in JACK's thread
    // The server came or went: the new Status() and JackMidiStatus(), in the JACK client's thread.
    std::function<void(const std::string& audioStatus, const std::string& jackMidiStatus)> changed;
};

// The card's MIDI status line: the ALSA sequencer port (its name, "" when there is none), the JACK
// MIDI port as JackMidiStatus() words it, and what "MidiIn" asked for.
std::string CardMidiStatus(const std::string& alsaPort, const std::string& jackPort,
                           const platform::MidiTransports& asked);

class AudioOutput {
public:
    AudioOutput();
    // Starts the output for the engine. Never throws and never waits for a device that does not
    // answer beyond what its driver takes to refuse.
    AudioOutput(SynthEngine& engine, const AudioSetting& setting, CardJackLink link = {});
    ~AudioOutput();
    AudioOutput(AudioOutput&&) noexcept;
    AudioOutput& operator=(AudioOutput&&) noexcept;

    bool Running() const;
    // The driver that plays ("pulseaudio", "file", "jack", ...), "" when none does.
    std::string Driver() const;
    // One line for the card's status: what plays where, or why nothing plays.
    std::string Status() const;
    // What the card's JACK MIDI port is now, for the card's MIDI status line; "" when the card
    // offers none.
    std::string JackMidiStatus() const;

private:
    struct Jack;
    // "" when the driver plays, else why it does not.
    std::string TryDriver(SynthEngine& engine, const std::string& name);
    void StartJack(SynthEngine& engine, const AudioSetting& setting, bool audio, CardJackLink link);

    FluidAudioDriver driver_;
    std::string driverName_;
    std::string status_;
    std::unique_ptr<Jack> jack_; // last: its client stops before the rest goes away
};

} // namespace card::synth
