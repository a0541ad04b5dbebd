#include "card/emu8000/emu8000_registers.h"

namespace card {

namespace {
constexpr uint16_t kBlockOffsets[] = {0x000, 0x400, 0x800}; // each block is four ports wide
constexpr uint16_t kBlockWidth = 4;
constexpr int kPointerPortOffset = 0x802;
constexpr int kDataPortOffsets[] = {0x000, 0x400, 0x402, 0x800};
} // namespace

void Emu8000Registers::AttachTo(platform::PortBus& bus) {
    for (uint16_t offset : kBlockOffsets) {
        bus.Attach(static_cast<uint16_t>(base_ + offset), kBlockWidth, this);
    }
}

void Emu8000Registers::DetachFrom(platform::PortBus& bus) {
    bus.Detach(this);
}

int Emu8000Registers::DataPortOffset(uint16_t port) const {
    const int offset = port - base_;
    for (int data : kDataPortOffsets) {
        if (offset == data) {
            return offset;
        }
    }
    return -1;
}

uint16_t Emu8000Registers::ReadPort(uint16_t port) {
    std::lock_guard lock(mutex_);
    if (port - base_ == kPointerPortOffset) {
        return pointer_;
    }
    const int offset = DataPortOffset(port);
    if (offset < 0) {
        return 0;
    }
    const auto found = values_.find({pointer_, offset});
    return found != values_.end() ? found->second : 0;
}

void Emu8000Registers::WritePort(uint16_t port, uint16_t value) {
    std::lock_guard lock(mutex_);
    if (port - base_ == kPointerPortOffset) {
        pointer_ = value;
        return;
    }
    if (const int offset = DataPortOffset(port); offset >= 0) {
        values_[{pointer_, offset}] = value;
    }
}

uint16_t Emu8000Registers::Value(uint16_t pointer, uint16_t dataPort) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find({pointer, dataPort - base_});
    return found != values_.end() ? found->second : 0;
}

} // namespace card
