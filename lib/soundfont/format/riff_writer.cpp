/*
 * Writes chunks in one pass, keeping a stack of header positions so that nested chunks close
 * innermost first and each size is patched in afterwards; the sink must therefore allow seeking
 * back.
 */
#include "lib/soundfont/format/riff_writer.h"

#include "lib/soundfont/format/little_endian.h"

#include <array>

namespace soundfont {

void RiffWriter::CreateChunk(FourCC id) {
    openHeaders_.push_back(sink_.Tell());
    std::array<uint8_t, 8> header{};
    std::copy(id.bytes.begin(), id.bytes.end(), header.begin());
    sink_.Write(header);
}

void RiffWriter::CreateList(FourCC id, FourCC type) {
    CreateChunk(id);
    sink_.Write(type.bytes);
}

void RiffWriter::CloseChunk() {
    if (openHeaders_.empty()) {
        return;
    }
    const uint64_t header = openHeaders_.back();
    openHeaders_.pop_back();
    // Taken before the pad byte, which this size leaves out but a parent's size includes: a header
    // at 20 and an end at 33 give 5, then the end moves to 34.
    uint64_t size = sink_.Tell() - header - 8;
    if (size % 2 != 0) {
        const std::array<uint8_t, 1> pad{};
        sink_.Write(pad);
    }
    if (size > UINT32_MAX) {
        oversized_ = true;
        size = UINT32_MAX;
    }
    const uint64_t end = sink_.Tell();
    std::array<uint8_t, 4> field{};
    StoreU32(field.data(), static_cast<uint32_t>(size));
    sink_.Seek(header + 4);
    sink_.Write(field);
    sink_.Seek(end);
}

void RiffWriter::WriteChunk(FourCC id, std::span<const uint8_t> data) {
    CreateChunk(id);
    sink_.Write(data);
    CloseChunk();
}

} // namespace soundfont
