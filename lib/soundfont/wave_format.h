#pragma once
// The "fmt " chunk of a WAV file and how the probe and the converter find it.
#include "lib/soundfont/format/little_endian.h"
#include "lib/soundfont/format/riff_reader.h"

namespace soundfont {

struct WaveFormat {
    static constexpr size_t kFieldsSize = 16;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    static WaveFormat ReadFrom(LittleEndianReader& in);
    bool EightBit() const { return bitsPerSample == 8; }
    // Bytes of one channel's value in a frame: 1 for 8-bit data, 2 up to 16 bits, 3 for 17 to 24
    // and 4 for 25 to 32 bits; 0 for wider values, which are not converted.
    uint16_t SampleBytes() const;
    // PCM with at least one channel, values of at most 32 bits, and frames large enough for the
    // bytes the converter takes from each (left first, right right after it).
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

struct WaveData {
    WaveFile file;
    ChunkInfo data;
    uint64_t frames = 0; // whole frames the file really holds, whatever the data size claims
};

// What the converter reads and the probe checks, found one way for both: a convertible format
// and, after the "fmt " chunk within the form, a "data" chunk of a size other than 0 (it may still
// hold less than one frame: the converter then closes an empty sample, the probe refuses it).
std::optional<WaveData> LocateWaveData(RiffReader& riff);

// The words one channel of the data becomes at `targetRate`, taken as the converter takes its frames
// (every step-th frame of each block, the step being the file's rate over the target rate); 0 when
// the file is slower than the target rate.
uint64_t ConvertedWordsPerChannel(const WaveData& wave, uint32_t targetRate);

} // namespace soundfont
