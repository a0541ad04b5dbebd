/*
 * Follows a preset's zones to instruments and their zones to samples, then gives each distinct
 * sample with its word count. Instrument lists are kept between calls, while the seen marks hold
 * the number of the last call that touched an entry, so nothing needs clearing. The bank is held
 * by reference and must outlive the counter.
 */
#include "lib/soundfont/format/preset_samples.h"

#include <algorithm>

namespace soundfont {

PresetSampleCounter::PresetSampleCounter(const SoundFontBank& bank, SampleWords wordsOf)
    : bank_(bank), wordsOf_(std::move(wordsOf)), instrumentSamples_(bank.InstrumentCount()), sampleSeen_(bank.samples.size()),
      instrumentSeen_(bank.InstrumentCount()) {}

std::vector<SampleUse> PresetSampleCounter::OfPreset(uint32_t preset) {
    // Raised before use, so the initial zero marks do not count as seen.
    ++stamp_;
    std::vector<SampleUse> uses;
    const RecordRange zones = bank_.PresetZones(preset);
    for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
        const auto instrument = SoundFontBank::FindGenerator(
            bank_.presetGenerators, bank_.PresetZoneGenerators(bag), contracts::sf2::kInstrument);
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

const std::vector<uint32_t>& PresetSampleCounter::SamplesOf(uint16_t instrument) {
    // An empty optional means not gathered yet; an empty list is a finished result.
    std::optional<std::vector<uint32_t>>& known = instrumentSamples_[instrument];
    if (known) {
        return *known;
    }
    known.emplace();
    const RecordRange zones = bank_.InstrumentZones(instrument);
    for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
        const auto sample = SoundFontBank::FindGenerator(
            bank_.instrumentGenerators, bank_.InstrumentZoneGenerators(bag), contracts::sf2::kSampleId);
        // This bound lets OfPreset index sampleSeen_ without a check; repeats stay in the list and
        // are dropped there.
        if (sample && *sample < sampleSeen_.size()) {
            known->push_back(*sample);
        }
    }
    return *known;
}

uint32_t PresetSampleCounter::HeaderWords(const SoundFontBank& bank, const SampleHeader& sample) {
    // With 300 words of data, a header from 100 to 500 counts 200, and a reversed one counts 0.
    const uint32_t start = std::min(sample.start, bank.sampleWords);
    const uint32_t end = std::min(sample.end, bank.sampleWords);
    return end > start ? end - start : 0;
}

uint32_t PresetSampleCounter::WordsOf(uint32_t index) const {
    return wordsOf_ ? wordsOf_(index) : HeaderWords(bank_, bank_.samples[index]);
}

} // namespace soundfont
