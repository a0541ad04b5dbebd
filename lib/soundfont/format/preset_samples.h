#pragma once
// The samples each preset of a bank plays, each once however many of its zones and instruments
// play it (stereo pairs and velocity layers share samples across instruments), with the 16-bit
// words each takes. The card counts its sample memory from these, and the program plans an upload
// with the same count.
#include "lib/soundfont/format/soundfont_bank.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace soundfont {

// One sample of a file, by its index in the sample headers, with the words it takes.
struct SampleUse {
    uint32_t index = 0;
    uint32_t words = 0;
    friend bool operator==(const SampleUse&, const SampleUse&) = default;
};

// Counts preset by preset in one pass over the tables: an instrument's samples are gathered once
// per file, and since the zones of a table never overlap (soundfont_bank.h) each bag and generator
// is visited once per file, whatever the indexes of a damaged file say.
class PresetSampleCounter {
public:
    // `wordsOf` gives the words of a sample by its index where the headers do not tell (a compressed
    // sample takes what it decodes to); without it, the words the headers span.
    using SampleWords = std::function<uint32_t(uint32_t index)>;
    explicit PresetSampleCounter(const SoundFontBank& bank, SampleWords wordsOf = {});
    // The words the headers span, within the sample data.
    static uint32_t HeaderWords(const SoundFontBank& bank, const SampleHeader& sample);
    // The preset's samples in index order.
    std::vector<SampleUse> OfPreset(uint32_t preset);

private:
    const std::vector<uint32_t>& SamplesOf(uint16_t instrument);
    uint32_t WordsOf(uint32_t index) const;

    const SoundFontBank& bank_;
    SampleWords wordsOf_;
    std::vector<std::optional<std::vector<uint32_t>>> instrumentSamples_;
    // Marks of the preset being counted, so each sample and instrument is counted once there.
    std::vector<uint64_t> sampleSeen_;
    std::vector<uint64_t> instrumentSeen_;
    uint64_t stamp_ = 0;
};

} // namespace soundfont
