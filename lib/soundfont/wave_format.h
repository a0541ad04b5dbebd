#pragma once
// The "fmt " chunk of a WAV file and how the probe and the converter find it.
#include "soundfont/little_endian.h"
#include "soundfont/riff_reader.h"

namespace soundfont {

namespace ids {
inline constexpr FourCC kWave = FourCC::Of("WAVE");
inline constexpr FourCC kFmt = FourCC::Of("fmt ");
inline constexpr FourCC kData = FourCC::Of("data");
} // namespace ids

struct WaveFormat {
    static constexpr size_t kFieldsSize = 16;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    static WaveFormat ReadFrom(LittleEndianReader& in);
    bool EightBit() const { return bitsPerSample == 8; }
    // PCM with at least one channel and frames large enough for the bytes the converter takes
    // from each (left at frame byte 0, right at byte 1 or 2).
    bool Convertible() const;
};

struct WaveFile {
    ChunkInfo form;
    ChunkInfo fmt;
    WaveFormat format;
};

// The "RIFF" "WAVE" form from the start of the file, then the next "fmt " chunk from there to the
// end of the file, read whole. nullopt when either is missing, the chunk is cut short by the end of
// the file, or it is too short to hold the format fields.
std::optional<WaveFile> ReadWaveFormat(RiffReader& riff);

} // namespace soundfont
