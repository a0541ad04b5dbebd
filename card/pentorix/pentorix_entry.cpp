// The makers' SysEx MIDI driver. Its MIDI device (which hands bank-switch messages on to TALMIRON)
// comes with the MIDI side of the card; what TALMIRON asks of it now is whether it is loaded.
#include <cstdint>

// Non-zero while the driver is loaded and active: it is active from the moment it is loaded.
extern "C" __attribute__((visibility("default"))) int16_t IsDriverLoaded() {
    return 1;
}
