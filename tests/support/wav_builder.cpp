#include "wav_builder.h"

namespace testsupport {

uint16_t BlockAlignOf(const WavSpec& spec) {
    if (spec.blockAlign) {
        return *spec.blockAlign;
    }
    return static_cast<uint16_t>(spec.channels * ((spec.bitsPerSample + 7) / 8));
}

Bytes Pcm16(const std::vector<int16_t>& interleaved) {
    Bytes out;
    for (int16_t sample : interleaved) {
        PutU16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

Bytes FmtChunk(const WavSpec& spec) {
    const uint16_t blockAlign = BlockAlignOf(spec);
    Bytes fields;
    PutU16(fields, spec.formatTag);
    PutU16(fields, spec.channels);
    PutU32(fields, spec.sampleRate);
    PutU32(fields, spec.sampleRate * blockAlign);
    PutU16(fields, blockAlign);
    PutU16(fields, spec.bitsPerSample);
    fields.resize(spec.fmtSize.value_or(16), 0);
    return Chunk("fmt ", fields);
}

Bytes BuildWav(const WavSpec& spec, const Bytes& data) {
    const Bytes dataChunk =
        spec.dataSizeField ? ChunkWithSize("data", *spec.dataSizeField, data) : Chunk("data", data);
    Bytes body;
    Append(body, spec.chunksBeforeFmt);
    if (spec.dataBeforeFmt) {
        Append(body, dataChunk);
        Append(body, FmtChunk(spec));
    } else {
        Append(body, FmtChunk(spec));
        Append(body, dataChunk);
    }
    Bytes form;
    PutText(form, "WAVE", 4);
    Append(form, body);
    return spec.formSizeField ? ChunkWithSize("RIFF", *spec.formSizeField, form) : Chunk("RIFF", form);
}

Bytes WavHeader(const WavSpec& spec, uint32_t dataSize) {
    const Bytes fmt = FmtChunk(spec);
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
