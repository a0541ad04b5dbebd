#include "midi_ports.h"

namespace platform::midi {

int ShortMessageLength(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0: // program change
    case 0xD0: // channel pressure
        return 2;
    case 0xF0:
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
