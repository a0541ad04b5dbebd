#pragma once
// A compressed SoundFont (SF3) that plays: version 3, one preset "Tone" (bank 0, program 0) whose
// instrument plays one Ogg Vorbis sample of a sine, root key 60, encoded with libsndfile as the
// fonts Debian ships are (sample start and end count bytes of the Ogg data, type flag 0x10).
#include "tests/support/riff_builder.h"

namespace testsupport {

struct CompressedFont {
    Bytes bytes;
    uint32_t frames = 0;   // what the sample decodes to
    uint32_t oggBytes = 0; // what it takes in the file
};

CompressedFont CompressedSoundFont(double hertz, double seconds = 1.0);

} // namespace testsupport
