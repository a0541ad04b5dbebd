#pragma once
// The logging device: one text line per message, the message's bytes in hexadecimal ("90 3C 64").
#include "platform/midi/midi_ports.h"

#include <filesystem>

namespace platform::midi {

// Opens (appending) or shares the log already open on the same file.
OutputOpen OpenLogOutput(const std::filesystem::path& file);

} // namespace platform::midi
