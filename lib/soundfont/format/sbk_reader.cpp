/*
 * Descends from form to list to chunk, taking the first match at each level and returning that
 * level's own code on failure; the read then copies from the chunk found.
 */
#include "lib/soundfont/format/sbk_reader.h"

namespace soundfont {

SbkResult FindSbkChunk(RiffReader& riff, FourCC listType, std::optional<FourCC> chunkId, ChunkInfo& chunk) {
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kSfbk);
    if (!form) {
        return SbkResult::NoSfbkForm;
    }
    const auto list = riff.FindList(form->Children(), ids::kList, listType);
    if (!list) {
        return SbkResult::NoList;
    }
    const auto found = chunkId ? riff.Find(list->Children(), *chunkId) : std::nullopt;
    if (!found) {
        return SbkResult::NoChunk;
    }
    chunk = *found;
    return SbkResult::Ok;
}

SbkResult ReadSbkChunk(ByteSource& source, FourCC listType, std::optional<FourCC> chunkId,
                       std::span<uint8_t> buffer) {
    RiffReader riff(source);
    ChunkInfo chunk;
    if (const SbkResult found = FindSbkChunk(riff, listType, chunkId, chunk); found != SbkResult::Ok) {
        return found;
    }
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(chunk.declaredSize, buffer.size()));
    const size_t read = riff.ReadData(chunk, 0, buffer.first(wanted));
    // Compared with the declared size, not with wanted, so a small buffer also counts as short:
    // 100 bytes declared and room for 64 copies 64 and gives ShortRead.
    return read == chunk.declaredSize ? SbkResult::Ok : SbkResult::ShortRead;
}

} // namespace soundfont
