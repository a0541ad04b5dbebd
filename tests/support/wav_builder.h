#pragma once
// Builds WAV files in code for tests and benchmarks, including the damaged and unusual ones:
// non-PCM tags, short "fmt " chunks, block align 0, "data" before "fmt ", lying data sizes.
//
//   auto wav = testsupport::BuildWav({.channels = 2, .sampleRate = 22050}, testsupport::Pcm16({1, -1}));
#include "tests/support/riff_builder.h"

#include <optional>

namespace testsupport {

struct WavLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
    std::optional<uint16_t> blockAlign{};    // default: channels × bytes per sample
    std::optional<uint32_t> fmtSize{};       // default 16; shorter cuts the chunk, longer adds zero bytes
    std::optional<uint32_t> dataSizeField{}; // a "data" size that lies about the bytes that follow
    std::optional<uint32_t> formSizeField{}; // a "RIFF" size that lies about the bytes that follow
    bool dataBeforeFmt = false;
    Bytes chunksBeforeFmt{}; // any chunks placed before "fmt " (odd sizes, LIST ...)
    Bytes chunksBeforeData{}; // any chunks placed between "fmt " and "data"
};

uint16_t BlockAlignOf(const WavLayout& layout);
// Interleaved 16-bit samples as little-endian words.
Bytes Pcm16(const std::vector<int16_t>& interleaved);
// Interleaved samples of `bytesPerSample` (3 or 4) little-endian bytes each, from 32-bit values
// whose low bytes are dropped (0x12345678 as 24 bits is 0x123456).
Bytes PcmWide(const std::vector<int32_t>& interleaved, int bytesPerSample);
// The "fmt " chunk of that layout (header included).
Bytes FmtChunk(const WavLayout& layout);
Bytes BuildWav(const WavLayout& layout, const Bytes& data);
// The bytes before the sample data of a file with `dataSize` bytes of samples: "RIFF" "WAVE",
// "fmt " and the "data" header, for streaming large files.
Bytes WavHeader(const WavLayout& layout, uint32_t dataSize);

} // namespace testsupport
