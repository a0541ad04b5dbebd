/*
 * Checks how the port bus routes 16-bit reads and writes, using map-backed devices that show what
 * reached them. The tests share one bus and attach devices that live on the stack, so each device
 * is detached before its test returns.
 */
#include "platform/port_bus.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class RegisterFile : public platform::PortDevice {
public:
    uint16_t ReadPort(uint16_t port) override { return values[port]; }
    void WritePort(uint16_t port, uint16_t value) override { values[port] = value; }
    std::map<uint16_t, uint16_t> values;
};

TEST(PortBus, AttachedRangeOnlyAndUnattachedPortsFloatHigh) {
    auto& bus = platform::SystemPortBus();
    RegisterFile device;
    bus.Attach(0x620, 4, &device);

    bus.Out(0x620, 0x1234);
    bus.Out(0x623, 0xBEEF);
    bus.Out(0x624, 0x5555); // just past the range: ignored
    EXPECT_EQ(bus.In(0x620), 0x1234);
    EXPECT_EQ(bus.In(0x623), 0xBEEF);
    EXPECT_EQ(bus.In(0x624), 0xFFFF);
    // ReadPort uses operator[], which inserts an entry, so a zero count proves that neither the
    // write nor the read of 0x624 reached the device.
    EXPECT_EQ(device.values.count(0x624), 0u);

    bus.Detach(&device);
    EXPECT_EQ(bus.In(0x620), 0xFFFF);
}

TEST(PortBus, LaterAttachmentWinsUntilDetached) {
    auto& bus = platform::SystemPortBus();
    RegisterFile card, recorder;
    bus.Attach(0xE20, 4, &card);
    bus.Attach(0xE22, 1, &recorder);
    bus.Out(0xE22, 7);
    EXPECT_EQ(recorder.values[0xE22], 7);
    EXPECT_EQ(card.values.count(0xE22), 0u);
    bus.Detach(&recorder);
    bus.Out(0xE22, 9);
    EXPECT_EQ(card.values[0xE22], 9);
    bus.Detach(&card);
}

} // namespace
