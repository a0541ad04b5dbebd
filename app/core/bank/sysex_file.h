#pragma once
// The bank-switch message as files a sequencer takes: the raw message (.syx) and a Standard MIDI
// File of one track with the message at its start (.mid). Both hold the bytes of the clipboard
// text (SysExText), so the three ways out never differ.
#include "app/core/common/user_prompts.h"
#include "app/core/startup/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

using Bytes = std::vector<uint8_t>;

// Shown when "Prev", "Post" and "Seperator" make a text that is not one SysEx message.
inline constexpr const char* kSysExNotAMessage =
    "The SysEx settings do not make one SysEx message (F0, data bytes below 80, F7) ! Correct the "
    "keys Prev, Post and Seperator of section SysEx in KESTRAVO.INI.";

// The bytes of a SysEx text: hexadecimal numbers of one or two digits between blanks or the
// separator. nullopt unless they are one message: F0 first, F7 last, every byte between below 80.
std::optional<Bytes> SysExMessageBytes(std::string_view text, std::string_view separator);

// Format 0, one track, 480 ticks a quarter; at tick 0 the message as a SysEx event (F0, the length
// of the rest as a variable-length number, the rest up to and with F7), then the end of the track.
Bytes OneEventMidiFile(const Bytes& message);

// The save dialog "Save SysEx Message": "SysEx File (*.SYX)" first, "MIDI File (*.MID)" second,
// proposing the bank's name with the extension of the first type.
FileDialogRequest SysExFileDialogRequest(const std::string& currentBankFile,
                                         const std::string& startFolder = "");

enum class SysExFileOutcome { Cancelled, Written, Failed };

// Asks for the file and writes the message of the current bank file, the settings read anew. A file
// ending in ".MID" or ".MIDI", or chosen as a MIDI file without one of the two SysEx extensions,
// becomes a MIDI file; any other the raw message. An existing file is replaced only by a complete
// new one; a path, settings or file that cannot make the file are told.
SysExFileOutcome SaveSysExFile(const std::string& currentBankFile, const std::string& settingsFile,
                               UserPrompts& prompts, const std::string& startFolder = "");

} // namespace kestravo
