#pragma once
// A port device that logs every access, and how many MIDI handles were open at the time, attached
// over the EMU8000's three port blocks of the system port bus for as long as it lives.
#include "platform/midi.h"
#include "platform/port_bus.h"

#include <cstdint>
#include <vector>

namespace synthtest {

struct PortAccess {
    bool write;
    uint16_t port;
    uint16_t value; // written, or answered for a read

    bool operator==(const PortAccess&) const = default;
};

inline PortAccess Out(uint16_t port, uint16_t value) {
    return {true, port, value};
}
inline PortAccess In(uint16_t port) {
    return {false, port, 0x5A5A};
}

class RecordingPortDevice final : public platform::PortDevice {
public:
    RecordingPortDevice() {
        for (uint16_t first : {0x620, 0xA20, 0xE20}) {
            platform::SystemPortBus().Attach(first, 4, this);
        }
    }
    ~RecordingPortDevice() override { platform::SystemPortBus().Detach(this); }

    uint16_t ReadPort(uint16_t port) override {
        Log(In(port));
        return accesses.back().value;
    }
    void WritePort(uint16_t port, uint16_t value) override { Log(Out(port, value)); }

    std::vector<PortAccess> accesses;
    std::vector<size_t> openMidiHandles;

private:
    void Log(const PortAccess& access) {
        accesses.push_back(access);
        openMidiHandles.push_back(platform::OpenMidiHandleCount());
    }
};

} // namespace synthtest
