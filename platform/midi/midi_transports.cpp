#include "platform/midi_transports.h"

#include "platform/src/ascii_case.h"

#include <string>

namespace platform {

std::optional<MidiTransports> ParseMidiTransports(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    const std::string word = detail::LowerAscii(text);
    if (word.empty() || word == "both") {
        return MidiTransports{};
    }
    if (word == "alsa") {
        return MidiTransports{true, false};
    }
    if (word == "jack") {
        return MidiTransports{false, true};
    }
    if (word == "none") {
        return MidiTransports{false, false};
    }
    return std::nullopt;
}

} // namespace platform
