#pragma once
// Whether a WAV file can be converted with a conversion mode.
#include "lib/soundfont/conversion_mode.h"
#include "lib/soundfont/format/byte_stream.h"

namespace soundfont {

// True for a convertible PCM file at least as fast as the target rate whose data the converter
// finds and holds at least one frame; a one-channel file only with the Mono choice.
bool TestWaveFile(ByteSource& wav, ConversionMode mode);

} // namespace soundfont
