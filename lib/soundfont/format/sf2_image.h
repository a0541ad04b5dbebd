#pragma once
// A bank, or one preset of it, as a SoundFont 2 file in memory: what the card's synthesizer plays
// (FluidSynth reads SoundFont 2 only) and what a SoundFont 2 export writes. SoundFont 1 banks are
// converted on the way:
// - every sample is taken as recorded at 44100 Hz with root key 60; SoundFont 1's pitch generator
//   (55: 6000 for a sample at 44100 Hz, 1200 more for each halving of the rate) becomes coarse and
//   fine tuning of its zone;
// - the SoundFont 1 sample names ("snam") become the sample headers' names;
// - modulators are left out (SoundFont 1 has none that SoundFont 2 knows).
// For both versions the zones' generators are put into the order SoundFont 2 asks (key range,
// velocity range, the rest, instrument or sample last) and generators SoundFont 2 does not know are
// left out. Damaged samples do not reach the image: a sample that is empty, lies outside the sample
// data, lives in a ROM or is compressed takes its zones with it (they play nothing), and a loop that
// does not lie within its sample loops the whole sample.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/soundfont_bank.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundfont {

struct Sf2Preset {
    std::string name;
    uint16_t bank = 0;
    uint16_t program = 0;
    // When not empty, the instruments and samples the preset brings are named after it (a converted
    // WAV file's name): one as it is, several numbered ("PIANO.WAV 1", "PIANO.WAV 2").
    std::string soundName = {};
};

// The INFO texts of a written image beside its version and engine: INAM (a default when empty), and
// ICRD and ISFT when given.
struct Sf2Info {
    std::string name;
    std::string created;
    std::string software;
};

struct Sf2Image {
    std::vector<uint8_t> bytes;
    std::vector<Sf2Preset> presets; // in file order
};

// A SoundFont 2 image whose sample data stays in its source: everything before the sample data, the
// samples as ranges of the source (each followed by its 46 zero words in the image), the rest. A
// player reads the samples straight from the source, once, while it loads the image.
struct Sf2SampleRange {
    uint64_t sourceOffset = 0; // bytes into the source
    uint32_t words = 0;
};
inline constexpr uint32_t kSf2GuardWords = 46; // zero words after each sample, as SoundFont 2 asks
struct Sf2Pieces {
    std::vector<uint8_t> head;
    std::vector<Sf2SampleRange> samples;
    std::vector<uint8_t> tail;
    std::vector<Sf2Preset> presets; // in file order
};

// The first preset of the bank with that bank and program number, in file order.
std::optional<uint32_t> FindPreset(const SoundFontBank& bank, uint16_t bankNumber, uint16_t program);

// The bank read from `source` (every preset, or only the preset of that index) as a SoundFont 2
// image; nullopt when the image would not fit a RIFF file.
std::optional<Sf2Image> BuildSf2Image(ByteSource& source, const SoundFontBank& bank,
                                      std::optional<uint32_t> onlyPreset = std::nullopt);
// The same image of every preset, its samples left in `source`: what a player takes without a copy
// of the samples.
std::optional<Sf2Pieces> BuildSf2Pieces(ByteSource& source, const SoundFontBank& bank);

} // namespace soundfont
