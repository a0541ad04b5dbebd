#include "card/aweman/sbk_contents.h"

#include "card/aweman/compressed_samples.h"
#include "lib/soundfont/format/preset_samples.h"
#include "lib/soundfont/format/soundfont_bank.h"
#include "lib/soundfont/format/source_number.h"

#include <algorithm>

namespace card {

namespace {

// The words of each sample, a compressed one as what it decodes to (found once per file).
class SampleWords {
public:
    SampleWords(const soundfont::SoundFontBank& bank, soundfont::ByteSource& source)
        : bank_(bank), source_(source), decoded_(bank.samples.size()) {}

    uint32_t Of(uint32_t index) {
        const soundfont::SampleHeader& sample = bank_.samples[index];
        if (!sample.Compressed()) {
            return soundfont::PresetSampleCounter::HeaderWords(bank_, sample);
        }
        std::optional<uint32_t>& known = decoded_[index];
        if (!known) {
            known = DecodedFrames(source_, bank_.sampleDataBegin + sample.start, bank_.sampleDataBegin + sample.end);
        }
        return *known;
    }
    // Every sample of the file, each once.
    uint64_t All() {
        uint64_t words = 0;
        for (uint32_t sample = 0; sample < bank_.samples.size(); ++sample) {
            words += Of(sample);
        }
        return words;
    }

private:
    const soundfont::SoundFontBank& bank_;
    soundfont::ByteSource& source_;
    std::vector<std::optional<uint32_t>> decoded_;
};

} // namespace

const SbkPreset* SbkContents::FindProgram(int32_t number) const {
    const auto found = soundfont::FindSourcePreset(
        presets.size(), number, [this](size_t i) { return presets[i].bank; },
        [this](size_t i) { return presets[i].program; });
    return found ? &presets[*found] : nullptr;
}

std::optional<SbkContents> ReadSbkContents(soundfont::ByteSource& source) {
    soundfont::SoundFontBank bank;
    // A file without whole preset headers is one the browser lists nothing of; without a terminal
    // record it holds no preset list at all.
    if (soundfont::ReadSoundFontBank(source, bank) != soundfont::SbkResult::Ok ||
        bank.presetHeaders.empty()) {
        return std::nullopt;
    }
    SbkContents contents;
    contents.bankName = bank.name;
    SampleWords words(bank, source);
    // A sample counts once per preset, however many of its zones and instruments play it.
    soundfont::PresetSampleCounter sizes(bank, [&words](uint32_t index) { return words.Of(index); });
    // A compressed file takes what its samples decode to, not its compressed bytes.
    contents.sampleWords = bank.HasCompressedSamples()
                               ? static_cast<uint32_t>(std::min<uint64_t>(words.All(), UINT32_MAX))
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
