#pragma once
// Explicit little-endian field access: records are assembled and taken apart field by field, never
// by copying a struct in host byte order.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace soundfont {

// Reads fields from a byte span; a read past its end yields zero bytes and marks the reader short.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    void Bytes(std::span<uint8_t> out);
    bool Short() const { return short_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool short_ = false;
};

// Appends fields to a byte vector.
class LittleEndianWriter {
public:
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    // The text in a zero-filled field of `width` bytes, cut to the width.
    void Text(std::string_view text, size_t width);
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    const std::vector<uint8_t>& Data() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline uint16_t LoadU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline int16_t LoadI16(const uint8_t* bytes) {
    return static_cast<int16_t>(LoadU16(bytes));
}
inline uint32_t LoadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(LoadU16(bytes)) | (static_cast<uint32_t>(LoadU16(bytes + 2)) << 16);
}
inline void StoreU16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void StoreU32(uint8_t* bytes, uint32_t value) {
    StoreU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    StoreU16(bytes + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace soundfont
