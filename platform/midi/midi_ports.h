#pragma once
// What every MIDI backend offers to the device tables: an output port that takes short messages and
// an input port that delivers them, from its own thread, while it exists.
#include "platform/midi_targets.h"

#include <cstdint>
#include <memory>

namespace platform::midi {

using OutputPort = MidiOutputPort;
using InputPort = MidiInputPort;
using InputDelivery = MidiDelivery;

struct OutputOpen {
    std::shared_ptr<OutputPort> port;
    uint32_t error = 0; // MMSYSERR code when port is null
};

struct InputOpen {
    std::unique_ptr<InputPort> port;
    uint32_t error = 0;
};

// The number of bytes a short message with this status byte carries, status included.
int ShortMessageLength(uint8_t status);

} // namespace platform::midi
