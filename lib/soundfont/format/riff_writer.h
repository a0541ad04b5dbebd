#pragma once
// Writing RIFF chunks: a chunk is created with a placeholder size and closed later, which writes
// the pad byte of an odd size and fixes the size in its header.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/four_cc.h"

#include <vector>

namespace soundfont {

class RiffWriter {
public:
    explicit RiffWriter(ByteSink& sink) : sink_(sink) {}

    void CreateChunk(FourCC id);
    // A "RIFF" or "LIST" chunk with its type.
    void CreateList(FourCC id, FourCC type);
    void Write(std::span<const uint8_t> bytes) { sink_.Write(bytes); }
    // Closes the innermost open chunk.
    void CloseChunk();
    // A whole chunk: create, write, close.
    void WriteChunk(FourCC id, std::span<const uint8_t> data);

    ByteSink& Sink() { return sink_; }
    // False when a write failed or a chunk outgrew the 32-bit size field.
    bool Ok() const { return !oversized_ && !sink_.Failed(); }

private:
    ByteSink& sink_;
    std::vector<uint64_t> openHeaders_;
    bool oversized_ = false;
};

} // namespace soundfont
