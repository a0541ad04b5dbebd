#pragma once
// 16-bit I/O ports. Devices attach to port ranges; an unattached port reads 0xFFFF and ignores
// writes. Safe from any thread; a device must not call the bus from ReadPort or WritePort.
#include <cstdint>

namespace platform {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint16_t ReadPort(uint16_t port) = 0;
    virtual void WritePort(uint16_t port, uint16_t value) = 0;
};

class PortBus {
public:
    virtual ~PortBus() = default;
    // Ports first .. first+count-1 go to `device` (a later attachment over the same ports wins).
    virtual void Attach(uint16_t first, uint16_t count, PortDevice* device) = 0;
    virtual void Detach(PortDevice* device) = 0;
    virtual uint16_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint16_t value) = 0;
};

PortBus& SystemPortBus();

} // namespace platform
