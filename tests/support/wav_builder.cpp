#include "tests/support/wav_builder.h"

namespace testsupport {

uint16_t BlockAlignOf(const WavLayout& layout) {
    if (layout.blockAlign) {
        return *layout.blockAlign;
    }
    return static_cast<uint16_t>(layout.channels * ((layout.bitsPerSample + 7) / 8));
}

Bytes Pcm16(const std::vector<int16_t>& interleaved) {
    Bytes out;
    for (int16_t sample : interleaved) {
        PutU16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

Bytes PcmWide(const std::vector<int32_t>& interleaved, int bytesPerSample) {
    Bytes out;
    for (int32_t sample : interleaved) {
        const auto bits = static_cast<uint32_t>(sample);
        for (int i = 4 - bytesPerSample; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        }
    }
    return out;
}

Bytes FmtChunk(const WavLayout& layout) {
    const uint16_t blockAlign = BlockAlignOf(layout);
    Bytes fields;
    PutU16(fields, layout.formatTag);
    PutU16(fields, layout.channels);
    PutU32(fields, layout.sampleRate);
    PutU32(fields, layout.sampleRate * blockAlign);
    PutU16(fields, blockAlign);
    PutU16(fields, layout.bitsPerSample);
    fields.resize(layout.fmtSize.value_or(16), 0);
    return Chunk("fmt ", fields);
}

Bytes BuildWav(const WavLayout& layout, const Bytes& data) {
    const Bytes dataChunk =
        layout.dataSizeField ? ChunkWithSize("data", *layout.dataSizeField, data) : Chunk("data", data);
    Bytes body;
    Append(body, layout.chunksBeforeFmt);
    if (layout.dataBeforeFmt) {
        Append(body, dataChunk);
        Append(body, FmtChunk(layout));
    } else {
        Append(body, FmtChunk(layout));
        Append(body, layout.chunksBeforeData);
        Append(body, dataChunk);
    }
    Bytes form;
    PutText(form, "WAVE", 4);
    Append(form, body);
    return layout.formSizeField ? ChunkWithSize("RIFF", *layout.formSizeField, form) : Chunk("RIFF", form);
}

Bytes WavHeader(const WavLayout& layout, uint32_t dataSize) {
    const Bytes fmt = FmtChunk(layout);
    Bytes out;
    PutText(out, "RIFF", 4);
    PutU32(out, static_cast<uint32_t>(4 + fmt.size() + 8 + dataSize + dataSize % 2));
    PutText(out, "WAVE", 4);
    Append(out, fmt);
    PutText(out, "data", 4);
    PutU32(out, dataSize);
    return out;
}

} // namespace testsupport
