#include "lib/soundfont/wave_converter.h"

#include "lib/soundfont/format/little_endian.h"
#include "lib/soundfont/wave_format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace soundfont {

namespace {

// Fixed buffer sizes: memory use does not depend on the length of the file or the size of its frames.
constexpr size_t kInputBufferBytes = 256 * 1024;
constexpr size_t kOutputBufferBytes = 2 * kConversionBlockFrames;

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

int16_t FromUnsigned8(uint8_t byte) {
    return static_cast<int16_t>((byte - 128) * 256);
}

// Values wider than 16 bits give their top 16 bits (the last two bytes of each little-endian
// value); `sampleBytes` is the width of one channel's value, 2 to 4 for the 16-bit rules.
int16_t WordOf(const uint8_t* frame, FrameRule rule, uint16_t sampleBytes) {
    const uint8_t* left = frame + sampleBytes - 2;
    const uint8_t* right = left + sampleBytes;
    switch (rule) {
    case FrameRule::OneChannel8:
    case FrameRule::Low8:
        return FromUnsigned8(frame[0]);
    case FrameRule::High8:
        return FromUnsigned8(frame[1]);
    case FrameRule::OneChannel16:
    case FrameRule::Left16:
        return LoadI16(left);
    case FrameRule::Right16:
        return LoadI16(right);
    case FrameRule::Sum16:
        // The sum, not the average, limited symmetrically: -32768 becomes -32767 too.
        return static_cast<int16_t>(std::clamp(LoadI16(left) + LoadI16(right), -32767, 32767));
    }
    return 0;
}

// The frames taken: 0, step, 2 × step ... within each block of 8192 frames, the index starting again
// at every block's first frame.
class FrameSelection {
public:
    FrameSelection(uint64_t frames, uint32_t step) : frames_(frames), step_(step) {}
    bool Done() const { return next_ >= frames_; }
    uint64_t Next() const { return next_; }
    uint32_t Step() const { return step_; }
    // How many frames are taken from the next one up to (not including) `end`, within this block.
    uint64_t TakenBefore(uint64_t end) const {
        const uint64_t limit = std::min({end, frames_, blockStart_ + kConversionBlockFrames});
        return limit > next_ ? (limit - next_ + step_ - 1) / step_ : 0;
    }
    void Skip(uint64_t taken) {
        next_ += taken * step_;
        if (next_ >= blockStart_ + kConversionBlockFrames) {
            blockStart_ += kConversionBlockFrames;
            next_ = blockStart_;
        }
    }

private:
    uint64_t frames_;
    uint32_t step_;
    uint64_t next_ = 0;
    uint64_t blockStart_ = 0;
};

// How one frame becomes one word, and the frames' sizes.
struct FrameShape {
    FrameRule rule;
    uint16_t blockAlign;
    uint16_t sampleBytes;
};

template <FrameRule Rule>
void ProduceWordsBy(FrameSelection& selection, const uint8_t* frames, uint64_t first, uint64_t end,
                    FrameShape shape, std::vector<uint8_t>& words, ByteSink& output) {
    const uint16_t blockAlign = shape.blockAlign;
    size_t produced = 0;
    while (!selection.Done() && selection.Next() < end) {
        const size_t room = (words.size() - produced) / 2;
        const auto count = static_cast<size_t>(std::min<uint64_t>(selection.TakenBefore(end), room));
        const uint8_t* frame = frames + static_cast<size_t>(selection.Next() - first) * blockAlign;
        const size_t stride = static_cast<size_t>(selection.Step()) * blockAlign;
        uint8_t* out = words.data() + produced;
        for (size_t i = 0; i < count; ++i, frame += stride, out += 2) {
            StoreU16(out, static_cast<uint16_t>(WordOf(frame, Rule, shape.sampleBytes)));
        }
        produced += 2 * count;
        selection.Skip(count);
        if (produced == words.size()) {
            output.Write(words);
            produced = 0;
        }
    }
    output.Write(std::span(words).first(produced));
}

// Appends the words of the selected frames among frames [first, end) held in `frames`.
void ProduceWords(FrameShape shape, FrameSelection& selection, const uint8_t* frames, uint64_t first,
                  uint64_t end, std::vector<uint8_t>& words, ByteSink& output) {
    switch (shape.rule) {
    case FrameRule::OneChannel8:
        return ProduceWordsBy<FrameRule::OneChannel8>(selection, frames, first, end, shape, words, output);
    case FrameRule::OneChannel16:
        return ProduceWordsBy<FrameRule::OneChannel16>(selection, frames, first, end, shape, words, output);
    case FrameRule::Low8:
        return ProduceWordsBy<FrameRule::Low8>(selection, frames, first, end, shape, words, output);
    case FrameRule::High8:
        return ProduceWordsBy<FrameRule::High8>(selection, frames, first, end, shape, words, output);
    case FrameRule::Sum16:
        return ProduceWordsBy<FrameRule::Sum16>(selection, frames, first, end, shape, words, output);
    case FrameRule::Left16:
        return ProduceWordsBy<FrameRule::Left16>(selection, frames, first, end, shape, words, output);
    case FrameRule::Right16:
        return ProduceWordsBy<FrameRule::Right16>(selection, frames, first, end, shape, words, output);
    }
}

} // namespace

uint32_t ConvertWaveSamples(ByteSink& output, ByteSource& wav, uint32_t targetRate, ChannelChoice selector) {
    const uint64_t start = output.Tell();
    if (selector == ChannelChoice::Stereo || targetRate == 0) {
        return 0;
    }
    RiffReader riff(wav);
    const auto wave = LocateWaveData(riff);
    if (!wave) {
        return 0;
    }
    const WaveFormat& format = wave->file.format;
    const ChunkInfo* data = &wave->data;
    const uint32_t step = format.samplesPerSecond / targetRate;
    if (step == 0) {
        return 0;
    }
    const uint64_t frames = wave->frames;
    const FrameShape shape{RuleFor(format, selector), format.blockAlign, format.SampleBytes()};

    FrameSelection selection{frames, step};
    std::vector<uint8_t> input(
        static_cast<size_t>(std::max<uint64_t>(kInputBufferBytes / format.blockAlign, 1)) *
        format.blockAlign);
    std::vector<uint8_t> words(kOutputBufferBytes);
    const uint64_t framesPerRead = input.size() / format.blockAlign;
    for (uint64_t base = 0; base < frames && !selection.Done(); base += framesPerRead) {
        const uint64_t count = std::min(framesPerRead, frames - base);
        const size_t wanted = static_cast<size_t>(count) * format.blockAlign;
        const size_t got = riff.ReadData(*data, base * format.blockAlign, std::span(input).first(wanted));
        std::fill(input.begin() + static_cast<std::ptrdiff_t>(got),
                  input.begin() + static_cast<std::ptrdiff_t>(wanted), 0);
        ProduceWords(shape, selection, input.data(), base, base + count, words, output);
    }

    const uint64_t appended = output.Tell() - start;
    const std::array<uint8_t, kClosingZeroBytes> closing{};
    output.Write(closing);
    return static_cast<uint32_t>(std::min<uint64_t>(appended, UINT32_MAX));
}

} // namespace soundfont
