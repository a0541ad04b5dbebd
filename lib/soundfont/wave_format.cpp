#include "soundfont/wave_format.h"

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

bool WaveFormat::Convertible() const {
    if (formatTag != kPcm || channels == 0) {
        return false;
    }
    const uint16_t sampleBytes = EightBit() ? 1 : 2;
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
