#pragma once
// Reading one chunk of an SBK file whole into a caller's buffer: the preset header chunk ("phdr"
// of the "pdta" list) or one sub-chunk of the "INFO" list. The bytes are copied as stored.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/four_cc.h"
#include "lib/soundfont/format/riff_reader.h"

#include <optional>

namespace soundfont {

// SBK result codes, in the order the steps of a read can fail.
enum class SbkResult : uint32_t {
    Ok = 0,
    CannotOpen = 1, // the file cannot be opened for reading
    NoSfbkForm = 2, // no "RIFF" chunk of form type "sfbk"
    NoList = 3,     // the form holds no "LIST" of the wanted type
    NoChunk = 4,    // the list holds no chunk with the wanted id
    ShortRead = 5,  // fewer bytes than the chunk declares could be read (or fit the buffer)
};

// Finds chunk `chunkId` in the first "LIST" of type `listType` of the first "sfbk" form: Ok with the
// chunk, else the code of the step that failed. No id (nullopt) matches no chunk.
SbkResult FindSbkChunk(RiffReader& riff, FourCC listType, std::optional<FourCC> chunkId, ChunkInfo& chunk);

// Finds chunk `chunkId` in the "LIST" of type `listType` of the "sfbk" form and copies its data into
// the buffer. No id (nullopt) matches no chunk. On ShortRead the buffer holds what was read and
// fits; for the other failures it is untouched.
SbkResult ReadSbkChunk(ByteSource& source, FourCC listType, std::optional<FourCC> chunkId,
                       std::span<uint8_t> buffer);

inline SbkResult ReadPresetHeaders(ByteSource& source, std::span<uint8_t> buffer) {
    return ReadSbkChunk(source, ids::kPdta, ids::kPhdr, buffer);
}

inline SbkResult ReadInfoChunk(ByteSource& source, std::optional<FourCC> id, std::span<uint8_t> buffer) {
    return ReadSbkChunk(source, ids::kInfo, id, buffer);
}

} // namespace soundfont
