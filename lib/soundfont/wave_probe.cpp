#include "soundfont/wave_probe.h"

#include "soundfont/wave_format.h"

namespace soundfont {

bool TestWaveFile(ByteSource& wav, ConversionMode mode) {
    RiffReader riff(wav);
    const auto file = ReadWaveFormat(riff);
    if (!file || !file->format.Convertible()) {
        return false;
    }
    if (file->format.samplesPerSecond < mode.targetRate) {
        return false;
    }
    return file->format.channels != 1 || mode.channels == ChannelChoice::Mono;
}

} // namespace soundfont
