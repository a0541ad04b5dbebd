#pragma once
// Walking the chunks of a RIFF file. The one rule for damaged files: a chunk never reaches past its
// parent. A scan looks for chunk headers only within its parent, and the data of a chunk found ends
// at its declared end, its parent's end or the end of the file, whichever comes first; a chunk cut
// that way reads short (SBK result 5 for a whole-chunk read), and no sibling follows it. So no
// reader above this layer can read past the chunk, its parent or the file, and every reader of
// SoundFonts (the library's and the card's) sees the same chunks.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/four_cc.h"

#include <algorithm>
#include <optional>

namespace soundfont {

// A run of sibling chunks: [begin, end) of the source.
struct ChunkRange {
    uint64_t begin = 0;
    uint64_t end = 0;
};

struct ChunkInfo {
    FourCC id;
    uint32_t declaredSize = 0;
    uint64_t dataBegin = 0;
    uint64_t dataEnd = 0; // dataBegin + declaredSize, cut at the parent's end and the file's end
    uint64_t next = 0;    // where the following sibling starts (after the pad byte of odd sizes, see
                          // RiffReader::NextSibling for files that leave it out)
    FourCC type;          // form or list type of "RIFF" and "LIST" chunks with room for one

    uint64_t AvailableSize() const { return dataEnd - dataBegin; }
    bool Whole() const { return AvailableSize() == declaredSize; }
    // The sub-chunks of a "RIFF" or "LIST" chunk: its data after the type.
    ChunkRange Children() const { return {std::min(dataBegin + 4, dataEnd), dataEnd}; }
};

class RiffReader {
public:
    explicit RiffReader(ByteSource& source) : source_(source) {}

    // The whole source, for the top-level scan.
    ChunkRange WholeFile() const { return {0, source_.Size()}; }
    // The first chunk with that id in the range, scanning from its begin.
    std::optional<ChunkInfo> Find(ChunkRange range, FourCC id);
    // The first "RIFF" or "LIST" chunk (`id`) of that type in the range.
    std::optional<ChunkInfo> FindList(ChunkRange range, FourCC id, FourCC type);
    // Reads up to out.size() bytes of the chunk's data from its start, never past its (cut) end.
    size_t ReadData(const ChunkInfo& chunk, uint64_t offset, std::span<uint8_t> out);

private:
    std::optional<ChunkInfo> HeaderAt(uint64_t position, uint64_t end);
    uint64_t NextSibling(const ChunkInfo& chunk, uint64_t end);
    ByteSource& source_;
};

} // namespace soundfont
