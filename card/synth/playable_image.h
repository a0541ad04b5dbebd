#pragma once
// A SoundFont file as the engine plays it: a SoundFont 2 image in memory (SoundFont 1 banks
// converted), taken from the file at once, so the card keeps what it loaded even when the file
// changes or goes away, as samples stay in the card's memory.
#include "memory_fonts.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace card::synth {

struct PresetNumber {
    uint16_t bank = 0;
    uint16_t program = 0;
    friend bool operator==(const PresetNumber&, const PresetNumber&) = default;
};

struct PlayableImage {
    FontImage image;
    std::vector<PresetNumber> presets; // in file order
};

// The whole file, or only the first preset with that number; nullopt when the file cannot be read.
// Zones whose samples are damaged play nothing; the rest of the file still plays.
std::optional<PlayableImage> ReadPlayableImage(const std::filesystem::path& file,
                                               std::optional<PresetNumber> only = std::nullopt);

} // namespace card::synth
