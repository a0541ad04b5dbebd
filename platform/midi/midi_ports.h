#pragma once
// What every MIDI backend offers to the device tables: an output port that takes short messages and
// an input port that delivers them, from its own thread, while it exists.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::midi {

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Called from any thread; the port serialises its own sends.
    virtual void Send(uint32_t message) = 0;
};

using InputDelivery = std::function<void(uint32_t message)>;

// Delivers through its InputDelivery from construction until its destructor returns; no delivery is
// in progress or pending after that.
class InputPort {
public:
    virtual ~InputPort() = default;
};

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
