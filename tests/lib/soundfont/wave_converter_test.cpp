// The converter's arithmetic: frame selection per block, channel rules, the closing zeros and the
// files it refuses.
#include "lib/soundfont/format/little_endian.h"
#include "lib/soundfont/wave_converter.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// The converter's return value counts bytes, and it leaves out the closing zeros that follow the
// samples in the output.
struct Conversion {
    uint32_t result = 0;
    std::vector<int16_t> words; // the words before the closing zeros
    Bytes appended;             // everything appended
};

// Converts into an output that already holds 6 bytes, as the converter appends at the current position.
Conversion Convert(const Bytes& wav, uint32_t targetRate, ChannelChoice selector) {
    MemorySink sink;
    // The 6 bytes stand for data already in the output. They are dropped again below, so a
    // converter that started writing at offset 0 would yield shifted or missing words.
    sink.Write(std::vector<uint8_t>(6, 0x55));
    MemorySource source(wav);
    Conversion out;
    out.result = ConvertWaveSamples(sink, source, targetRate, selector);
    out.appended.assign(sink.Bytes().begin() + 6, sink.Bytes().end());
    // Both bounds are needed: a result larger than what was appended then shows as a failed
    // comparison, not as a read past the end.
    for (size_t i = 0; i + 1 < out.appended.size() && i < out.result; i += 2) {
        out.words.push_back(LoadI16(out.appended.data() + i));
    }
    return out;
}

Bytes Pcm8(std::vector<uint8_t> bytes) {
    return bytes;
}

constexpr auto kMono = ChannelChoice::Mono;
constexpr auto kLeft = ChannelChoice::Left;
constexpr auto kRight = ChannelChoice::Right;

} // namespace

// Each row gives the input samples, the target rate, the channel choice and the exact words
// expected. The step between chosen frames is the file's rate divided by the target rate, rounded
// down: 48000 / 44100 gives 1, so every frame is kept and nothing is interpolated, while 44100 /
// 11025 gives 4 and picks frames 0, 4 and 8.
TEST(WaveConverter, ProducesWordsByChannelRule) {
    struct Case {
        const char* name;
        WavLayout layout;
        Bytes data;
        uint32_t targetRate;
        ChannelChoice selector;
        std::vector<int16_t> words;
    };
    // 16-bit mono sums are limited to -32767..32767, not to -32768: 30000 + 10000 becomes 32767,
    // and -32768 + 0 becomes -32767. Left and right pass their word through unchanged.
    const WavLayout stereo16{.sampleRate = 44100};
    // 8-bit samples are unsigned around 0x80, and a word is (byte - 0x80) * 256: 0x00 gives
    // -32768, 0xFF gives 32512 and 0x81 gives 256. The mono choice does not sum here but takes the
    // left byte, and so it can yield -32768.
    const WavLayout stereo8{.sampleRate = 44100, .bitsPerSample = 8};
    // The low bits are cut off, not rounded, which moves negative values down: -0x12345600 gives
    // -0x1235. Mono adds the cut words, so 0x4000 + 0x5000 = 0x9000 is limited to 32767.
    const WavLayout stereo24{.sampleRate = 44100, .bitsPerSample = 24};
    const WavLayout stereo32{.sampleRate = 44100, .bitsPerSample = 32};
    // In the row with a form size of 4 + 24 + 8 + 2, the terms are the form type, the whole fmt
    // chunk, the data chunk's header and 2 bytes of samples. Only the word 5 lies inside the form,
    // although 6 and 7 follow in the file.
    const Case cases[] = {
        {"mono sums left and right", stereo16, Pcm16({100, 20, -5, -7}), 44100, kMono, {120, -12}},
        {"mono sum limited above", stereo16, Pcm16({30000, 10000}), 44100, kMono, {32767}},
        {"mono sum limited below", stereo16, Pcm16({-20000, -20000}), 44100, kMono, {-32767}},
        {"-32768 alone becomes -32767", stereo16, Pcm16({-32768, 0}), 44100, kMono, {-32767}},
        {"left word", stereo16, Pcm16({1, 2, 3, 4}), 44100, kLeft, {1, 3}},
        {"right word", stereo16, Pcm16({1, 2, 3, 4}), 44100, kRight, {2, 4}},
        {"8-bit mono selector takes left", stereo8, Pcm8({0x00, 0xFF}), 44100, kMono, {-32768}},
        {"8-bit left", stereo8, Pcm8({0x00, 0xFF}), 44100, kLeft, {-32768}},
        {"8-bit right", stereo8, Pcm8({0x00, 0xFF}), 44100, kRight, {32512}},
        {"8-bit one channel",
         {.channels = 1, .bitsPerSample = 8},
         Pcm8({0x80, 0x81, 0x7F}),
         44100,
         kMono,
         {0, 256, -256}},
        {"16-bit one channel, any selector", {.channels = 1}, Pcm16({7, -7}), 44100, kRight, {7, -7}},
        {"48000 to 44100 takes every frame",
         {.channels = 1, .sampleRate = 48000},
         Pcm16({1, 2, 3}),
         44100,
         kMono,
         {1, 2, 3}},
        {"44100 to 11025 takes every fourth",
         {.channels = 1},
         Pcm16({0, 1, 2, 3, 4, 5, 6, 7, 8}),
         11025,
         kMono,
         {0, 4, 8}},
        {"22050 to 11025 takes every second",
         {.channels = 2, .sampleRate = 22050},
         Pcm16({1, 2, 3, 4, 5, 6}),
         11025,
         kRight,
         {2, 6}},
        {"four channels: left and right are the first two",
         {.channels = 4},
         Pcm16({1, 2, 3, 4, 5, 6, 7, 8}),
         44100,
         kRight,
         {2, 6}},
        // Wider values give their top 16 bits, the right channel right after the left one.
        {"24-bit left", stereo24, PcmWide({0x12345600, -0x12345600, 0x7FFFFF00, 3 << 8}, 3), 44100, kLeft,
         {0x1234, 0x7FFF}},
        {"24-bit right", stereo24, PcmWide({0x12345600, -0x12345600, 0x7FFFFF00, 3 << 8}, 3), 44100, kRight,
         {-0x1235, 0}},
        {"24-bit mono sums the top words", stereo24, PcmWide({0x40000000, 0x50000000, -0x10000000, 0}, 3),
         44100, kMono, {32767, -0x1000}},
        {"24-bit one channel",
         {.channels = 1, .bitsPerSample = 24},
         PcmWide({-0x00010000, 0x7FFF0000, 0x000000FF}, 3),
         44100,
         kMono,
         {-1, 0x7FFF, 0}},
        {"32-bit left and right", stereo32, PcmWide({0x12345678, -0x22220000, 0x0FFFFFFF, 0x00010000}, 4),
         44100, kRight, {-0x2222, 1}},
        {"32-bit one channel at 11025",
         {.channels = 1, .bitsPerSample = 32},
         PcmWide({0x11110000, 1, 2, 3, 0x22220000}, 4),
         11025,
         kMono,
         {0x1111, 0x2222}},
        {"20 bits in 3-byte values", {.bitsPerSample = 20}, PcmWide({0x56781000, 0x12340000}, 3), 44100,
         kRight, {0x1234}},
        {"trailing partial frame ignored", stereo16, Concat({Pcm16({1, 2}), Bytes{9, 9}}), 44100, kLeft, {1}},
        {"data running past the end of its form is cut there",
         {.channels = 1, .formSizeField = 4 + 24 + 8 + 2},
         Pcm16({5, 6, 7}),
         44100,
         kMono,
         {5}},
        {"data cut short by the end of the file",
         {.channels = 1, .dataSizeField = 4000},
         Pcm16({5, 6}),
         44100,
         kMono,
         {5, 6}},
    };
    for (const auto& c : cases) {
        const auto out = Convert(BuildWav(c.layout, c.data), c.targetRate, c.selector);
        EXPECT_EQ(out.words, c.words) << c.name;
        EXPECT_EQ(out.result, 2 * c.words.size()) << c.name;
        // This must stop the test, because the check below steps back kClosingZeroBytes from the
        // end and would leave a shorter vector.
        ASSERT_EQ(out.appended.size(), out.result + kClosingZeroBytes) << c.name;
        EXPECT_TRUE(std::all_of(out.appended.end() - kClosingZeroBytes, out.appended.end(), [](uint8_t b) {
            return b == 0;
        })) << c.name;
    }
}

TEST(WaveConverter, FrameIndexRestartsInEveryBlockOf8192Frames) {
    // Step 3 (33075 Hz to 11025 Hz): block 1 yields frames 0, 3, ... 8190, block 2 starts again at 8192.
    constexpr int kFrames = 10000;
    // Each sample holds its own frame number, so an output word tells directly which frame was
    // chosen.
    std::vector<int16_t> samples(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        samples[i] = static_cast<int16_t>(i);
    }
    const auto out = Convert(BuildWav({.channels = 1, .sampleRate = 33075}, Pcm16(samples)), 11025, kMono);
    // Block 1 gives 8190 / 3 + 1 = 2731 words. The remaining 10000 - 8192 = 1808 frames give 603,
    // the last of them at offset 3 * 602 = 1806.
    ASSERT_EQ(out.words.size(), 2731u + 603u);
    EXPECT_EQ(out.words[2730], 8190);
    // Without the restart the step would go on from 8190 to 8193.
    EXPECT_EQ(out.words[2731], 8192);
    EXPECT_EQ(out.words.back(), 8192 + 3 * 602);
}

TEST(WaveConverter, SelectionHoldsAcrossReadsOfTheFile) {
    // Six channels of 16 bits: 12-byte frames, so the file is read in pieces that end neither on a
    // block of 8192 frames nor on a multiple of the step.
    constexpr int kFrames = 30000;
    constexpr int kChannels = 6;
    std::vector<int16_t> samples(kFrames * kChannels, 0);
    for (int i = 0; i < kFrames; ++i) {
        // Left holds the frame number and right its negative, so taking the wrong channel shows in
        // the sign. The other four channels stay 0.
        samples[i * kChannels] = static_cast<int16_t>(i);
        samples[i * kChannels + 1] = static_cast<int16_t>(-i);
    }
    const auto out =
        Convert(BuildWav({.channels = kChannels, .sampleRate = 33075}, Pcm16(samples)), 11025, kRight);
    // Three full blocks cover 3 * 8192 = 24576 frames, and the 5424 left over give 5424 / 3 = 1808
    // words.
    ASSERT_EQ(out.words.size(), 3u * 2731u + 1808u);
    EXPECT_EQ(out.words[1], -3);
    EXPECT_EQ(out.words[2731], -8192);
    // Word 1821 of the third block is frame 16384 + 5463 = 21847, a place inside a block where a
    // slip between two reads would show.
    EXPECT_EQ(out.words[2 * 2731 + 1821], -(16384 + 3 * 1821));
    EXPECT_EQ(out.words[3 * 2731], -24576);
    EXPECT_EQ(out.words.back(), -(24576 + 3 * 1807));
}

TEST(WaveConverter, RefusedFilesAppendNothing) {
    struct Case {
        const char* name;
        Bytes file;
        uint32_t targetRate;
    };
    // Good samples, so that the rows using them are refused for their header, chunk order or
    // target rate and not for their data.
    const Bytes frames = Pcm16({1, 2, 3, 4});
    const Case cases[] = {
        {"not PCM", BuildWav({.formatTag = 2}, frames), 44100},
        {"data before fmt", BuildWav({.dataBeforeFmt = true}, frames), 44100},
        {"values wider than 32 bits", BuildWav({.bitsPerSample = 40}, Bytes(10, 1)), 44100},
        {"slower than the target", BuildWav({.sampleRate = 22050}, frames), 44100},
        {"empty data chunk", BuildWav({}, {}), 44100},
        {"block align 0", BuildWav({.blockAlign = 0}, frames), 44100},
        {"fmt of 14 bytes", BuildWav({.fmtSize = 14}, frames), 44100},
        {"no data chunk", ListChunk("RIFF", "WAVE", {FmtChunk({})}), 44100},
        {"data after the end of the form",
         Concat({ListChunk("RIFF", "WAVE", {FmtChunk({})}), Chunk("data", frames)}), 44100},
        {"not a WAV file", ListChunk("RIFF", "sfbk", {}), 44100},
        {"target rate 0", BuildWav({}, frames), 0},
    };
    for (const auto& c : cases) {
        const auto out = Convert(c.file, c.targetRate, kMono);
        EXPECT_EQ(out.result, 0u) << c.name;
        // A refusal leaves out even the closing zeros.
        EXPECT_TRUE(out.appended.empty()) << c.name;
    }
}

// Two bytes are half of a 4-byte frame. The file is accepted, so the zeros are written although
// the result is 0. A result of 0 therefore does not tell a refused file from one too short for a
// sample, but the output does.
TEST(WaveConverter, LessThanOneFrameStillClosesTheSample) {
    const auto out = Convert(BuildWav({}, Bytes{1, 2}), 44100, kLeft);
    EXPECT_EQ(out.result, 0u);
    EXPECT_EQ(out.appended, Bytes(kClosingZeroBytes, 0));
}
