#include "lib/soundfont/format/riff_reader.h"

#include "lib/soundfont/format/little_endian.h"

#include <algorithm>
#include <array>

namespace soundfont {

namespace {
constexpr uint64_t kHeaderSize = 8;
constexpr uint64_t kTypeSize = 4;

bool PrintableId(const uint8_t* id) {
    return std::all_of(id, id + 4, [](uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// A header that could start the next sibling: a printable id and a size within the parent.
bool PlausibleHeader(const uint8_t* header, uint64_t position, uint64_t end) {
    return PrintableId(header) && position + kHeaderSize + LoadU32(header + 4) <= end;
}
} // namespace

// Some writers leave out the pad byte after an odd-sized chunk (the sample data of compressed
// SoundFonts, WAV files from careless tools). The sibling is taken right after the data only when
// no header can start after the pad byte and one can start without it; a file with its pad bytes
// is always read by the rule.
uint64_t RiffReader::NextSibling(const ChunkInfo& chunk, uint64_t end) {
    const uint64_t padded = chunk.dataBegin + chunk.declaredSize + 1;
    const uint64_t unpadded = padded - 1;
    std::array<uint8_t, kHeaderSize + 1> bytes{};
    if (unpadded + bytes.size() > end || !source_.Seek(unpadded) || source_.Read(bytes) != bytes.size()) {
        return padded;
    }
    if (!PlausibleHeader(bytes.data() + 1, padded, end) && PlausibleHeader(bytes.data(), unpadded, end)) {
        return unpadded;
    }
    return padded;
}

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
    if ((chunk.id == ids::kRiff || chunk.id == ids::kList) && chunk.AvailableSize() >= kTypeSize) {
        std::copy_n(header.begin() + kHeaderSize, 4, chunk.type.bytes.begin());
    }
    chunk.next = (chunk.declaredSize & 1u) != 0 ? NextSibling(chunk, end)
                                                 : chunk.dataBegin + chunk.declaredSize;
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
