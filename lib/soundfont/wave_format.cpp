#include "lib/soundfont/wave_format.h"

#include "lib/soundfont/wave_converter.h"

#include <array>

namespace soundfont {

namespace {
constexpr uint16_t kPcm = 1;
}

WaveFormat WaveFormat::ReadFrom(LittleEndianReader& in) {
    WaveFormat format;
    format.formatTag = in.U16();
    format.channels = in.U16();
    format.samplesPerSecond = in.U32();
    in.U32(); // average bytes per second: not used
    format.blockAlign = in.U16();
    format.bitsPerSample = in.U16();
    return format;
}

uint16_t WaveFormat::SampleBytes() const {
    if (EightBit()) {
        return 1;
    }
    if (bitsPerSample <= 16) {
        return 2;
    }
    return bitsPerSample <= 32 ? static_cast<uint16_t>((bitsPerSample + 7) / 8) : 0;
}

bool WaveFormat::Convertible() const {
    const uint16_t sampleBytes = SampleBytes();
    if (formatTag != kPcm || channels == 0 || sampleBytes == 0) {
        return false;
    }
    const uint16_t frameBytes = channels == 1 ? sampleBytes : static_cast<uint16_t>(2 * sampleBytes);
    return blockAlign >= frameBytes;
}

std::optional<WaveFile> ReadWaveFormat(RiffReader& riff) {
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kWave);
    if (!form) {
        return std::nullopt;
    }
    const auto fmt = riff.Find({form->Children().begin, riff.WholeFile().end}, ids::kFmt);
    if (!fmt || fmt->AvailableSize() != fmt->declaredSize || fmt->declaredSize < WaveFormat::kFieldsSize) {
        return std::nullopt;
    }
    std::array<uint8_t, WaveFormat::kFieldsSize> fields{};
    if (riff.ReadData(*fmt, 0, fields) != fields.size()) {
        return std::nullopt;
    }
    LittleEndianReader in(fields);
    return WaveFile{*form, *fmt, WaveFormat::ReadFrom(in)};
}

} // namespace soundfont

namespace soundfont {

std::optional<WaveData> LocateWaveData(RiffReader& riff) {
    auto file = ReadWaveFormat(riff);
    if (!file || !file->format.Convertible()) {
        return std::nullopt;
    }
    const auto data = riff.Find({file->fmt.next, file->form.dataEnd}, ids::kData);
    if (!data || data->declaredSize == 0) {
        return std::nullopt;
    }
    // Only the bytes really present count: a data chunk cut short by the end of the file (or of
    // the form) holds the frames it has, not those of its declared size.
    return WaveData{*file, *data, data->AvailableSize() / file->format.blockAlign};
}

uint64_t ConvertedWordsPerChannel(const WaveData& wave, uint32_t targetRate) {
    const uint32_t step = targetRate == 0 ? 0 : wave.file.format.samplesPerSecond / targetRate;
    if (step == 0) {
        return 0;
    }
    const uint64_t wholeBlocks = wave.frames / kConversionBlockFrames;
    const uint64_t rest = wave.frames % kConversionBlockFrames;
    const uint64_t perBlock = (kConversionBlockFrames + step - 1) / step;
    return wholeBlocks * perBlock + (rest + step - 1) / step;
}

} // namespace soundfont
