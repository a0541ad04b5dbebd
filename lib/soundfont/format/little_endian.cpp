/*
 * Builds wider fields from single bytes, low byte first, so the end check and the short mark live
 * in U8 alone.
 */
#include "lib/soundfont/format/little_endian.h"

#include <algorithm>

namespace soundfont {

uint8_t LittleEndianReader::U8() {
    if (position_ >= bytes_.size()) {
        short_ = true;
        return 0;
    }
    return bytes_[position_++];
}

uint16_t LittleEndianReader::U16() {
    // Read in its own statement because the operands of | have no fixed order; bytes 34 12 give
    // 0x1234.
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t LittleEndianReader::U32() {
    const uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
}

void LittleEndianReader::Bytes(std::span<uint8_t> out) {
    for (auto& byte : out) {
        byte = U8();
    }
}

void LittleEndianWriter::U16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void LittleEndianWriter::U32(uint32_t value) {
    U16(static_cast<uint16_t>(value & 0xFFFF));
    U16(static_cast<uint16_t>(value >> 16));
}

void LittleEndianWriter::Text(std::string_view text, size_t width) {
    const size_t copied = std::min(text.size(), width);
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied));
    // Cannot wrap below zero, since copied is at most width; text that fills the field gets no
    // terminating zero.
    Zeros(width - copied);
}

} // namespace soundfont
