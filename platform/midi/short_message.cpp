#include "contracts/midi_status.h"
#include "platform/midi/midi_ports.h"

namespace platform::midi {

int ShortMessageLength(uint8_t status) {
    switch (status & contracts::midi::kKindMask) {
    case contracts::midi::kProgramChange:
    case contracts::midi::kChannelPressure:
        return 2;
    case contracts::midi::kSysExStart: // the system messages
        // Song position has two data bytes, MTC quarter frame and song select one, the rest none.
        if (status == 0xF2) {
            return 3;
        }
        return (status == 0xF1 || status == 0xF3) ? 2 : 1;
    default:
        return 3;
    }
}

} // namespace platform::midi
