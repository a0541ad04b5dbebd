/*
 * Routes reads and writes of 16-bit ports to the devices attached to them, through one bus for the
 * whole process. One mutex guards the list of ranges that attaching and detaching change and that
 * each access searches.
 */
#include "platform/port_bus.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
constexpr uint16_t kUnattachedRead = 0xFFFF;

class SystemBus final : public PortBus {
public:
    void Attach(uint16_t first, uint16_t count, PortDevice* device) override {
        std::lock_guard lock(mutex_);
        // Added in 32 bits: port 0xFFFF with a count of 1 ends at 0x10000, which 16 bits would
        // turn into 0.
        ranges_.push_back(Range{first, static_cast<uint32_t>(first) + count, device});
    }

    void Detach(PortDevice* device) override {
        std::lock_guard lock(mutex_);
        std::erase_if(ranges_, [device](const Range& range) { return range.device == device; });
    }

    uint16_t In(uint16_t port) override {
        std::lock_guard lock(mutex_);
        // The device is called with the lock held, so Detach waits for a running call. A device
        // must not call the bus from ReadPort or WritePort: the mutex cannot be locked twice by
        // one thread.
        PortDevice* device = DeviceAt(port);
        return device != nullptr ? device->ReadPort(port) : kUnattachedRead;
    }

    void Out(uint16_t port, uint16_t value) override {
        std::lock_guard lock(mutex_);
        if (PortDevice* device = DeviceAt(port)) {
            device->WritePort(port, value);
        }
    }

private:
    struct Range {
        uint16_t first;
        uint32_t end; // one past the last port
        PortDevice* device;
    };

    // The latest attachment covering the port wins.
    PortDevice* DeviceAt(uint16_t port) const {
        for (auto range = ranges_.rbegin(); range != ranges_.rend(); ++range) {
            if (port >= range->first && port < range->end) {
                return range->device;
            }
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::vector<Range> ranges_;
};
} // namespace

PortBus& SystemPortBus() {
    static SystemBus bus;
    return bus;
}

} // namespace platform
