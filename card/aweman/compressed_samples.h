#pragma once
// The size of a compressed SoundFont sample (SF3: Ogg Vorbis data in "smpl", whose start and end
// count bytes) once decoded, as FluidSynth decodes it when it loads the font: what it takes of the
// card's sample memory.
#include "lib/soundfont/format/byte_stream.h"

#include <cstdint>

namespace card {

// The frames (16-bit words) of the compressed data at bytes [begin, end) of the source; 0 when it
// does not decode. The source's position is left anywhere.
uint32_t DecodedFrames(soundfont::ByteSource& source, uint64_t begin, uint64_t end);

} // namespace card
