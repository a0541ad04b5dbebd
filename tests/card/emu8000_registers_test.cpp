/*
 * Drives the emulated registers through the system port bus: a pointer written to one port and the
 * data port used next together pick the register, so one pointer reaches different values through
 * different ports. The fixture attaches its chip before a test and detaches it afterwards, because
 * the bus is shared. A register not yet written reads 0, whereas a port nobody answers reads
 * 0xFFFF.
 */
#include "card/emu8000/emu8000_registers.h"
#include "platform/port_bus.h"

#include <gtest/gtest.h>

namespace {

class Emu8000Test : public ::testing::Test {
protected:
    void SetUp() override { chip.AttachTo(bus); }
    void TearDown() override { chip.DetachFrom(bus); }

    // The pointer goes out first, since the data write lands in the register selected at that
    // moment.
    void WriteRegister(uint16_t pointer, uint16_t port, uint16_t value) {
        bus.Out(0xE22, pointer);
        bus.Out(port, value);
    }

    platform::PortBus& bus = platform::SystemPortBus();
    card::Emu8000Registers chip;
};

TEST_F(Emu8000Test, KeepsTheLastValueOfEachRegister) {
    WriteRegister(0x0043, 0xA20, 0xB488);
    WriteRegister(0x0043, 0xA22, 0x8529); // same pointer, other data port: another register
    WriteRegister(0x0029, 0xA20, 0x1111);
    WriteRegister(0x0029, 0xA20, 0x2222);
    EXPECT_EQ(chip.Value(0x0043, 0xA20), 0xB488);
    EXPECT_EQ(chip.Value(0x0043, 0xA22), 0x8529);
    EXPECT_EQ(chip.Value(0x0029, 0xA20), 0x2222);
    EXPECT_EQ(chip.Value(0x0029, 0xA22), 0);
    // Reading through the bus selects and answers the same way.
    bus.Out(0xE22, 0x0043);
    EXPECT_EQ(bus.In(0xA22), 0x8529);
    EXPECT_EQ(bus.In(0xE22), 0x0043);
    bus.Out(0xE22, 0x00E0);
    EXPECT_EQ(bus.In(0xE20), 0);
}

TEST_F(Emu8000Test, AnswersOnlyItsOwnPorts) {
    WriteRegister(0x0010, 0x620, 0xAAAA);
    WriteRegister(0x0010, 0xA21, 0xBBBB); // inside a block but no data port
    EXPECT_EQ(chip.Value(0x0010, 0x620), 0xAAAA);
    EXPECT_EQ(chip.Value(0x0010, 0xA21), 0);
    EXPECT_EQ(bus.In(0xA24), 0xFFFF) << "beyond the block nothing answers";
    chip.DetachFrom(bus);
    EXPECT_EQ(bus.In(0xA20), 0xFFFF);
    // TearDown detaches once more, so the chip is put back first.
    chip.AttachTo(bus);
}

TEST(Emu8000AtAnotherBase, PortsMoveWithTheBase) {
    platform::PortBus& bus = platform::SystemPortBus();
    card::Emu8000Registers chip(0x640);
    chip.AttachTo(bus);
    // Offsets from the base stay fixed: 0x640 + 0x802 = 0xE42 selects, 0x640 + 0x400 = 0xA40
    // carries data.
    bus.Out(0xE42, 0x0045);
    bus.Out(0xA40, 0x1234);
    EXPECT_EQ(chip.Value(0x0045, 0xA40), 0x1234);
    chip.DetachFrom(bus);
}

} // namespace
