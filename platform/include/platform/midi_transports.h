#pragma once
// Which host MIDI systems a component's own input port is made on: the ALSA sequencer, JACK MIDI or
// both. Each is used where it is there: the ALSA sequencer where the host has one, JACK where a
// server runs.
#include <optional>
#include <string_view>

namespace platform {

struct MidiTransports {
    bool alsa = true;
    bool jack = true;
};

// "alsa", "jack", "both" and "none", without regard to case and surrounding blanks; "" is both.
// nullopt for any other word.
std::optional<MidiTransports> ParseMidiTransports(std::string_view text);

} // namespace platform
