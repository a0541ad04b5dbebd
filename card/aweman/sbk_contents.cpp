#include "sbk_contents.h"

#include "compressed_samples.h"
#include "soundfont/soundfont_bank.h"
#include "soundfont/source_number.h"

#include <algorithm>

namespace card {

namespace {

using soundfont::RecordRange;
using soundfont::SoundFontBank;

// The samples each preset plays, in one pass over the tables: a sample counts once per preset,
// however many of its zones and instruments play it (stereo pairs and velocity layers of real fonts
// share samples across instruments). An instrument's samples are gathered once per file. The zones
// of a table never overlap (soundfont_bank.h), so each bag and generator is visited once per file,
// whatever the indexes of a damaged file say.
class SampleSizes {
public:
    SampleSizes(const SoundFontBank& bank, soundfont::ByteSource& source)
        : bank_(bank), source_(source), instrumentSamples_(bank.InstrumentCount()),
          decoded_(bank.samples.size()), sampleSeen_(bank.samples.size()),
          instrumentSeen_(bank.InstrumentCount()) {}

    // Every sample of the file, each once.
    uint64_t AllSamples() {
        uint64_t words = 0;
        for (uint32_t sample = 0; sample < bank_.samples.size(); ++sample) {
            words += WordsOf(sample);
        }
        return words;
    }

    std::vector<SampleUse> OfPreset(uint32_t preset) {
        ++stamp_;
        std::vector<SampleUse> uses;
        const RecordRange zones = bank_.PresetZones(preset);
        for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
            const auto instrument = SoundFontBank::FindGenerator(
                bank_.presetGenerators, bank_.PresetZoneGenerators(bag), soundfont::generators::kInstrument);
            if (!instrument || *instrument >= instrumentSeen_.size() || instrumentSeen_[*instrument] == stamp_) {
                continue;
            }
            instrumentSeen_[*instrument] = stamp_;
            for (uint32_t sample : SamplesOf(*instrument)) {
                if (sampleSeen_[sample] != stamp_) {
                    sampleSeen_[sample] = stamp_;
                    uses.push_back({sample, WordsOf(sample)});
                }
            }
        }
        std::sort(uses.begin(), uses.end(), [](const SampleUse& a, const SampleUse& b) { return a.index < b.index; });
        return uses;
    }

private:
    const std::vector<uint32_t>& SamplesOf(uint16_t instrument) {
        std::optional<std::vector<uint32_t>>& known = instrumentSamples_[instrument];
        if (known) {
            return *known;
        }
        known.emplace();
        const RecordRange zones = bank_.InstrumentZones(instrument);
        for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
            const auto sample =
                SoundFontBank::FindGenerator(bank_.instrumentGenerators, bank_.InstrumentZoneGenerators(bag),
                                             soundfont::generators::kSampleId);
            if (sample && *sample < sampleSeen_.size()) {
                known->push_back(*sample);
            }
        }
        return *known;
    }

    // A compressed sample takes what it decodes to, found once per file.
    uint32_t WordsOf(uint32_t index) {
        const soundfont::SampleHeader& sample = bank_.samples[index];
        if (sample.Compressed()) {
            std::optional<uint32_t>& known = decoded_[index];
            if (!known) {
                known = DecodedFrames(source_, bank_.sampleDataBegin + sample.start,
                                      bank_.sampleDataBegin + sample.end);
            }
            return *known;
        }
        const uint32_t start = std::min(sample.start, bank_.sampleWords);
        const uint32_t end = std::min(sample.end, bank_.sampleWords);
        return end > start ? end - start : 0;
    }

    const SoundFontBank& bank_;
    soundfont::ByteSource& source_;
    std::vector<std::optional<std::vector<uint32_t>>> instrumentSamples_;
    std::vector<std::optional<uint32_t>> decoded_;
    // Marks of the preset being counted, so each sample and instrument is counted once there.
    std::vector<uint64_t> sampleSeen_;
    std::vector<uint64_t> instrumentSeen_;
    uint64_t stamp_ = 0;
};

} // namespace

const SbkPreset* SbkContents::FindProgram(int32_t number) const {
    const auto found = soundfont::FindSourcePreset(
        presets.size(), number, [this](size_t i) { return presets[i].bank; },
        [this](size_t i) { return presets[i].program; });
    return found ? &presets[*found] : nullptr;
}

std::optional<SbkContents> ReadSbkContents(soundfont::ByteSource& source) {
    SoundFontBank bank;
    // A file without whole preset headers is one the browser lists nothing of; without a terminal
    // record it holds no preset list at all.
    if (soundfont::ReadSoundFontBank(source, bank) != soundfont::SbkResult::Ok ||
        bank.presetHeaders.empty()) {
        return std::nullopt;
    }
    SbkContents contents;
    contents.bankName = bank.name;
    SampleSizes sizes(bank, source);
    // A compressed file takes what its samples decode to, not its compressed bytes.
    contents.sampleWords = bank.HasCompressedSamples()
                               ? static_cast<uint32_t>(std::min<uint64_t>(sizes.AllSamples(), UINT32_MAX))
                               : bank.sampleWords;
    for (uint32_t i = 0; i < bank.PresetCount(); ++i) {
        const soundfont::PresetHeader& header = bank.presetHeaders[i];
        std::vector<SampleUse> samples = sizes.OfPreset(i);
        uint64_t words = 0;
        for (const SampleUse& use : samples) {
            words += use.words;
        }
        contents.presets.push_back(SbkPreset{
            header.name.Text(), header.preset, header.bank,
            static_cast<uint32_t>(std::min<uint64_t>(words, contents.sampleWords)), std::move(samples)});
    }
    return contents;
}

std::optional<SbkContents> ReadSbkContents(const std::filesystem::path& file) {
    const auto source = soundfont::FileSource::Open(file);
    return source ? ReadSbkContents(*source) : std::nullopt;
}

} // namespace card
