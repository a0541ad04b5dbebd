#pragma once
// Reduces the samples of a WAV file to a target rate and one channel and appends them as signed
// 16-bit words, followed by 16 silent words that close the sample.
#include "lib/soundfont/conversion_mode.h"
#include "lib/soundfont/format/byte_stream.h"

namespace soundfont {

// Frames are taken in blocks of this many; the frame index starts again at 0 in every block.
inline constexpr uint32_t kConversionBlockFrames = 8192;
inline constexpr size_t kClosingZeroBytes = 32;

// Appends to `output` at its current position. `selector` is Mono, Left or Right. Returns the bytes
// of sample words appended, not counting the closing zeros; 0 with nothing appended when the file
// cannot be converted (and 0 with only the closing zeros when its data holds less than one frame).
// Memory use is two fixed buffers (256 KB in, 16 KB out), whatever the length of the file.
uint32_t ConvertWaveSamples(ByteSink& output, ByteSource& wav, uint32_t targetRate, ChannelChoice selector);

} // namespace soundfont
