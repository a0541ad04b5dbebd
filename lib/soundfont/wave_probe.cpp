#include "lib/soundfont/wave_probe.h"

#include "lib/soundfont/wave_format.h"

namespace soundfont {

bool TestWaveFile(ByteSource& wav, ConversionMode mode) {
    RiffReader riff(wav);
    // The converter's own search: a file is offered only when its conversion yields samples.
    const auto wave = LocateWaveData(riff);
    if (!wave || wave->frames == 0) {
        return false;
    }
    const WaveFormat& format = wave->file.format;
    if (format.samplesPerSecond < mode.targetRate) {
        return false;
    }
    return format.channels != 1 || mode.channels == ChannelChoice::Mono;
}

} // namespace soundfont
