#pragma once
// The EMU8000's registers as a device on the port bus. A register is chosen by writing its pointer
// to the pointer port (base + 0x802) and is then read or written through one of the data ports
// (base, base + 0x400, base + 0x402, base + 0x800); the chip keeps the last value written to each.
#include "platform/port_bus.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace card {

class Emu8000Registers final : public platform::PortDevice {
public:
    static constexpr uint16_t kDefaultBase = 0x620;

    explicit Emu8000Registers(uint16_t base = kDefaultBase) : base_(base) {}

    void AttachTo(platform::PortBus& bus);
    void DetachFrom(platform::PortBus& bus);

    uint16_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint16_t value) override;

    // The last value written to the register at `pointer` through `dataPort` (a port number, such
    // as 0xA20 at the default base); 0 for a register never written.
    uint16_t Value(uint16_t pointer, uint16_t dataPort) const;

private:
    // The data port's offset from the base, or -1 for a port that is none.
    int DataPortOffset(uint16_t port) const;

    const uint16_t base_;
    mutable std::mutex mutex_;
    uint16_t pointer_ = 0;
    std::map<std::pair<uint16_t, int>, uint16_t> values_; // (pointer, data port offset) -> value
};

} // namespace card
