#pragma once
// Builds RIFF byte streams in memory for tests: well-formed chunks, lists and lying headers, so
// that readers can be fed truncated, oversized and odd-sized chunks without files from elsewhere.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& out, uint16_t value);
void PutU32(Bytes& out, uint32_t value);
// The text in a field of `width` bytes, cut or padded with zero bytes.
void PutText(Bytes& out, std::string_view text, size_t width);
void Append(Bytes& out, const Bytes& more);
Bytes Concat(std::initializer_list<Bytes> parts);

// A chunk: 4-byte id, little-endian size, the data and a pad byte when the size is odd.
Bytes Chunk(std::string_view id, const Bytes& data);
// A chunk whose header declares `declaredSize` whatever the data holds (no pad byte added).
Bytes ChunkWithSize(std::string_view id, uint32_t declaredSize, const Bytes& data);
// A "RIFF" or "LIST" chunk: id, size, 4-byte type and the children one after another.
Bytes ListChunk(std::string_view id, std::string_view type, const std::vector<Bytes>& children);
// Text data as stored in INFO chunks: the text, a terminating zero and one more to make the size even.
Bytes ZeroTerminated(std::string_view text);

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadBytes(const std::filesystem::path& path);

} // namespace testsupport
