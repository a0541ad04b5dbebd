#pragma once
// What a preset of a bank file plays, read through the shared reader: the words of every sample its
// instruments' zones name, each sample once, in sorted order. Two presets compare equal exactly when
// they play the same sample data, whatever file, order or sample names hold it. Link soundfont_format.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/soundfont_bank.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace testsupport {

using SampleWords = std::vector<int16_t>;

// nullopt when the file cannot be read or holds no preset of that bank and program.
inline std::optional<std::vector<SampleWords>> PresetSamples(const std::filesystem::path& file, uint16_t bank,
                                                             uint16_t program) {
    namespace sf = soundfont;
    const auto source = sf::FileSource::Open(file);
    sf::SoundFontBank font;
    if (!source || sf::ReadSoundFontBank(*source, font) != sf::SbkResult::Ok) {
        return std::nullopt;
    }
    std::optional<uint32_t> preset;
    for (uint32_t i = 0; i < font.PresetCount() && !preset; ++i) {
        if (font.presetHeaders[i].bank == bank && font.presetHeaders[i].preset == program) {
            preset = i;
        }
    }
    if (!preset) {
        return std::nullopt;
    }
    std::set<uint16_t> sampleIds;
    const sf::RecordRange zones = font.PresetZones(*preset);
    for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
        const auto instrument = sf::SoundFontBank::FindGenerator(
            font.presetGenerators, font.PresetZoneGenerators(bag), contracts::sf2::kInstrument);
        if (!instrument) {
            continue;
        }
        const sf::RecordRange instrumentZones = font.InstrumentZones(*instrument);
        for (uint32_t zone = instrumentZones.begin; zone < instrumentZones.end; ++zone) {
            const auto sample = sf::SoundFontBank::FindGenerator(
                font.instrumentGenerators, font.InstrumentZoneGenerators(zone), contracts::sf2::kSampleId);
            if (sample && *sample < font.samples.size()) {
                sampleIds.insert(*sample);
            }
        }
    }
    std::vector<SampleWords> samples;
    for (const uint16_t id : sampleIds) {
        const sf::SampleHeader& header = font.samples[id];
        const uint32_t end = std::min(header.end, font.sampleWords);
        SampleWords words(end > header.start ? end - header.start : 0);
        std::vector<uint8_t> bytes(words.size() * 2);
        if (!source->Seek(font.sampleDataBegin + 2ull * header.start) ||
            source->Read(bytes) != bytes.size()) {
            return std::nullopt;
        }
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
        samples.push_back(std::move(words));
    }
    std::sort(samples.begin(), samples.end());
    return samples;
}

} // namespace testsupport
