#include "tests/support/riff_builder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

void PutU16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

void PutText(Bytes& out, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) {
        Append(out, part);
    }
    return out;
}

Bytes ChunkWithSize(std::string_view id, uint32_t declaredSize, const Bytes& data) {
    Bytes out;
    PutText(out, id, 4);
    PutU32(out, declaredSize);
    Append(out, data);
    return out;
}

Bytes Chunk(std::string_view id, const Bytes& data) {
    Bytes out = ChunkWithSize(id, static_cast<uint32_t>(data.size()), data);
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

Bytes ListChunk(std::string_view id, std::string_view type, const std::vector<Bytes>& children) {
    Bytes data;
    PutText(data, type, 4);
    for (const auto& child : children) {
        Append(data, child);
    }
    return Chunk(id, data);
}

Bytes ZeroTerminated(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    if (out.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace testsupport
