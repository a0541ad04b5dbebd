#include "soundfont/wave_converter.h"

#include "soundfont/little_endian.h"
#include "soundfont/wave_format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace soundfont {

namespace {

constexpr size_t kInputBufferBytes = 64 * 1024;

enum class FrameRule { OneChannel8, OneChannel16, Low8, High8, Sum16, Left16, Right16 };

FrameRule RuleFor(const WaveFormat& format, ChannelChoice selector) {
    if (format.channels == 1) {
        return format.EightBit() ? FrameRule::OneChannel8 : FrameRule::OneChannel16;
    }
    if (format.EightBit()) {
        // The Mono selector on 8-bit data takes the left channel alone.
        return selector == ChannelChoice::Right ? FrameRule::High8 : FrameRule::Low8;
    }
    switch (selector) {
    case ChannelChoice::Mono:
        return FrameRule::Sum16;
    case ChannelChoice::Left:
        return FrameRule::Left16;
    default:
        return FrameRule::Right16;
    }
}

int16_t FromUnsigned8(uint8_t byte) { return static_cast<int16_t>((byte - 128) * 256); }

int16_t WordOf(const uint8_t* frame, FrameRule rule) {
    switch (rule) {
    case FrameRule::OneChannel8:
    case FrameRule::Low8:
        return FromUnsigned8(frame[0]);
    case FrameRule::High8:
        return FromUnsigned8(frame[1]);
    case FrameRule::OneChannel16:
    case FrameRule::Left16:
        return LoadI16(frame);
    case FrameRule::Right16:
        return LoadI16(frame + 2);
    case FrameRule::Sum16:
        // The sum, not the average, limited symmetrically: -32768 becomes -32767 too.
        return static_cast<int16_t>(std::clamp(LoadI16(frame) + LoadI16(frame + 2), -32767, 32767));
    }
    return 0;
}

} // namespace

uint32_t ConvertWaveSamples(ByteSink& output, ByteSource& wav, uint32_t targetRate, ChannelChoice selector) {
    const uint64_t start = output.Tell();
    if (selector == ChannelChoice::Stereo || targetRate == 0) {
        return 0;
    }
    RiffReader riff(wav);
    const auto file = ReadWaveFormat(riff);
    if (!file || !file->format.Convertible()) {
        return 0;
    }
    const auto data = riff.Find({file->fmt.next, file->form.dataEnd}, ids::kData);
    if (!data || data->declaredSize == 0) {
        return 0;
    }
    const WaveFormat& format = file->format;
    const uint32_t step = format.samplesPerSecond / targetRate;
    if (step == 0) {
        return 0;
    }
    // Only the bytes really present count: a data chunk cut short by the end of the file (or of
    // the form) yields words for the frames it holds, not for its declared size.
    const uint64_t frames = data->AvailableSize() / format.blockAlign;
    const FrameRule rule = RuleFor(format, selector);

    // A block of 8192 frames is read in pieces when its frames are larger than 8 bytes, so the input
    // buffer never exceeds 64 KB; the frame index still restarts per block of 8192 frames.
    const uint32_t piece = std::clamp<uint32_t>(kInputBufferBytes / format.blockAlign, 1, kConversionBlockFrames);
    std::vector<uint8_t> input(static_cast<size_t>(piece) * format.blockAlign);
    std::vector<uint8_t> words(2 * kConversionBlockFrames);

    uint64_t readOffset = 0;
    for (uint64_t blockStart = 0; blockStart < frames; blockStart += kConversionBlockFrames) {
        const auto blockFrames = static_cast<uint32_t>(std::min<uint64_t>(kConversionBlockFrames, frames - blockStart));
        size_t produced = 0;
        uint32_t next = 0; // index within the block of the next frame to take
        for (uint32_t pieceStart = 0; pieceStart < blockFrames; pieceStart += piece) {
            const uint32_t pieceFrames = std::min(piece, blockFrames - pieceStart);
            const size_t wanted = static_cast<size_t>(pieceFrames) * format.blockAlign;
            const size_t got = riff.ReadData(*data, readOffset, std::span(input).first(wanted));
            std::fill(input.begin() + static_cast<std::ptrdiff_t>(got), input.begin() + static_cast<std::ptrdiff_t>(wanted), 0);
            readOffset += wanted;
            for (; next < pieceStart + pieceFrames; next += step) {
                const uint8_t* frame = input.data() + static_cast<size_t>(next - pieceStart) * format.blockAlign;
                StoreU16(words.data() + 2 * produced++, static_cast<uint16_t>(WordOf(frame, rule)));
            }
        }
        output.Write(std::span(words).first(2 * produced));
    }

    const uint64_t appended = output.Tell() - start;
    const std::array<uint8_t, kClosingZeroBytes> closing{};
    output.Write(closing);
    return static_cast<uint32_t>(std::min<uint64_t>(appended, UINT32_MAX));
}

} // namespace soundfont
