#include "soundfont/riff_reader.h"

#include "soundfont/little_endian.h"

#include <algorithm>

namespace soundfont {

namespace {
constexpr uint64_t kHeaderSize = 8;
constexpr uint64_t kTypeSize = 4;
} // namespace

std::optional<ChunkInfo> RiffReader::HeaderAt(uint64_t position, uint64_t end) {
    const uint64_t fileEnd = source_.Size();
    end = std::min(end, fileEnd);
    if (position > end || end - position < kHeaderSize) {
        return std::nullopt;
    }
    std::array<uint8_t, kHeaderSize + kTypeSize> header{};
    const uint64_t wanted = std::min<uint64_t>(header.size(), fileEnd - position);
    if (!source_.Seek(position) || source_.Read(std::span(header).first(wanted)) != wanted) {
        return std::nullopt;
    }
    ChunkInfo chunk;
    std::copy_n(header.begin(), 4, chunk.id.bytes.begin());
    chunk.declaredSize = LoadU32(header.data() + 4);
    chunk.dataBegin = position + kHeaderSize;
    chunk.dataEnd = std::min(chunk.dataBegin + chunk.declaredSize, end);
    chunk.next = chunk.dataBegin + chunk.declaredSize + (chunk.declaredSize & 1u);
    if ((chunk.id == ids::kRiff || chunk.id == ids::kList) && chunk.AvailableSize() >= kTypeSize) {
        std::copy_n(header.begin() + kHeaderSize, 4, chunk.type.bytes.begin());
    }
    return chunk;
}

std::optional<ChunkInfo> RiffReader::Find(ChunkRange range, FourCC id) {
    for (uint64_t position = range.begin; position < range.end;) {
        const auto chunk = HeaderAt(position, range.end);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->id == id) {
            return chunk;
        }
        position = chunk->next;
    }
    return std::nullopt;
}

std::optional<ChunkInfo> RiffReader::FindList(ChunkRange range, FourCC id, FourCC type) {
    for (uint64_t position = range.begin; position < range.end;) {
        const auto chunk = HeaderAt(position, range.end);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->id == id && chunk->AvailableSize() >= kTypeSize && chunk->type == type) {
            return chunk;
        }
        position = chunk->next;
    }
    return std::nullopt;
}

size_t RiffReader::ReadData(const ChunkInfo& chunk, uint64_t offset, std::span<uint8_t> out) {
    if (offset >= chunk.AvailableSize()) {
        return 0;
    }
    const uint64_t count = std::min<uint64_t>(out.size(), chunk.AvailableSize() - offset);
    if (!source_.Seek(chunk.dataBegin + offset)) {
        return 0;
    }
    return source_.Read(out.first(static_cast<size_t>(count)));
}

} // namespace soundfont
