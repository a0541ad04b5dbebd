#pragma once
// A SoundFont file as the engine plays it, taken from the file at once, so the card keeps what it
// loaded even when the file changes or goes away, as samples stay in the card's memory. A whole
// SoundFont 2 file is taken as it is (opened, FluidSynth reads it); a whole SoundFont 1 bank becomes
// a SoundFont 2 image in pieces, each sample read once from the file and not copied again; one
// preset of either becomes a SoundFont 2 image in memory (what the sample store keeps of a slot).
// A compressed SoundFont (SF3) is always taken whole as it is, its samples decoded by FluidSynth.
#include "card/synth/memory_fonts.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace card::synth {

struct PlayableImage {
    FontImage image;                          // what a single preset is made into
    std::shared_ptr<const FontPieces> pieces; // what a whole SoundFont 1 bank is made into
    FontFile file;                            // a whole SoundFont 2 file
    std::vector<PresetNumber> presets;        // in file order
    // A compressed SoundFont (SF3), taken whole as a file even for one preset of it (`presets` then
    // holds that one): only FluidSynth's loader decodes its samples.
    bool compressed = false;
    FontBytes Bytes() const { return {image, pieces, file}; }
    // The SoundFont data it holds in memory.
    size_t MemoryBytes() const;
};

// The whole file, or only the first preset with that number; nullopt when the file cannot be read.
// Zones whose samples are damaged play nothing; the rest of the file still plays.
std::optional<PlayableImage> ReadPlayableImage(const std::filesystem::path& file,
                                               std::optional<PresetNumber> only = std::nullopt);
// A whole SoundFont 2 file that FluidSynth refused as it is, made into an image as a SoundFont 1
// bank is (which leaves out what it cannot play); nullopt when that fails too.
std::optional<PlayableImage> RebuiltImage(const PlayableImage& taken);

} // namespace card::synth
