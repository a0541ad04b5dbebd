#pragma once
// What the card takes from an SBK file: the bank's name, its presets with the sample memory each
// needs, and the size of the whole sample data. Sizes are 16-bit sample words; the compressed
// samples of SF3 files count the words they decode to.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/preset_samples.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace card {

// One sample of a file, by its index in the sample headers, with the words it takes.
using SampleUse = soundfont::SampleUse;

struct SbkPreset {
    std::string name;
    uint16_t program = 0;
    uint16_t bank = 0;
    uint32_t sampleWords = 0;       // the samples its zones play, each once
    std::vector<SampleUse> samples; // those samples, each once, in index order
};

struct SbkContents {
    // Which file, as it is now: set by the cache; equal for two readings of one unchanged file.
    std::string identity;
    std::string bankName; // INAM, "" when the file has none
    uint32_t sampleWords = 0;
    std::vector<SbkPreset> presets;

    // The preset a source number names (soundfont/source_number.h): a plain program number names
    // the preset of that program with the lowest bank (file order among equals); a number with a
    // bank names that bank's preset.
    const SbkPreset* FindProgram(int32_t number) const;
};

// nullopt when the file cannot be read or is no usable SBK file: one whose preset headers the
// shared reader cannot read whole (the files the browser lists nothing of).
std::optional<SbkContents> ReadSbkContents(soundfont::ByteSource& source);
std::optional<SbkContents> ReadSbkContents(const std::filesystem::path& file);

} // namespace card
