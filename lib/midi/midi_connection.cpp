/*
 * Keeps one output and one input device as a pair and sends short messages to the output.
 * SwitchMidi opens and closes both; SendMidi and CheckMidiData test the shared open flag before
 * they touch the output.
 */
#include "lib/midi/midi_connection.h"

#include "contracts/midi_status.h"
#include "lib/manager/registered_window.h"
#include "platform/midi.h"

namespace talmiron {

namespace {

constexpr int kInputDevice = 0;

struct MidiConnection {
    bool open = false;
    uint16_t output = 0;
    uint16_t input = 0;
};

// The handles are valid only while open is true.
MidiConnection connection;

} // namespace

int16_t SwitchMidi(int16_t on) {
    if (on == 0) {
        if (connection.open) {
            // Input is stopped before it is closed, and the flag falls last.
            platform::MidiInStop(connection.input);
            platform::MidiInClose(connection.input);
            platform::MidiOutClose(connection.output);
            connection.open = false;
        }
        return 1;
    }
    if (connection.open) {
        return 1;
    }
    if (platform::MidiOutOpen(platform::kMidiMapper, &connection.output) != platform::MMSYSERR_NOERROR) {
        return 0;
    }
    // The window registered at this moment is the one passed on, so registration has to come
    // before switching on.
    if (platform::MidiInOpen(kInputDevice, &connection.input, RegisteredWindow(), 0) !=
        platform::MMSYSERR_NOERROR) {
        // Gives the output back, so a failed switch leaves nothing open and can be tried again.
        platform::MidiOutClose(connection.output);
        return 0;
    }
    platform::MidiInStart(connection.input);
    connection.open = true;
    return 1;
}

int16_t SendMidi(int16_t status, int16_t data1, int16_t data2) {
    if (!connection.open) {
        return 0;
    }
    // Masking drops the sign bits of negative arguments. Status 0x90, note 60 and velocity 100
    // become 0x00643C90.
    const uint32_t message = (static_cast<uint32_t>(status) & 0xFF) |
                             ((static_cast<uint32_t>(data1) & 0xFF) << 8) |
                             ((static_cast<uint32_t>(data2) & 0xFF) << 16);
    platform::MidiOutShortMsg(connection.output, message);
    return 1;
}

int16_t CheckMidiData(uint32_t message, uint16_t* note, uint16_t* velocity) {
    // A note-on for any channel now compares equal: 0x00643C95 reports note 60 and velocity 100,
    // and is forwarded on the first channel.
    const uint32_t withoutChannel = message & ~uint32_t{contracts::midi::kChannelMask};
    int16_t result = 0;
    if ((withoutChannel & 0xFF) == contracts::midi::kNoteOn) {
        if (note != nullptr) {
            *note = static_cast<uint16_t>((withoutChannel >> 8) & 0xFF);
        }
        if (velocity != nullptr) {
            *velocity = static_cast<uint16_t>((withoutChannel >> 16) & 0xFF);
        }
        result = 1;
    }
    if (connection.open) {
        platform::MidiOutShortMsg(connection.output, withoutChannel);
    }
    return result;
}

} // namespace talmiron
