/*
 * Turns files on disk into counts of sample words and keeps the results in two maps keyed by file
 * identity. BankFile and WaveFile take the same path: StampOf resolves the DOS path and builds the
 * identity, a known identity returns at once, and a new one is parsed and stored, failures
 * included. A changed file gets a new identity and so a new map entry. WaveModeWords holds the
 * rules for which conversion modes a WAV file allows.
 */
#include "app/planning/memory_plan/sample_catalog.h"

#include "lib/soundfont/conversion_mode.h"
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/riff_reader.h"
#include "lib/soundfont/format/soundfont_bank.h"
#include "lib/soundfont/format/source_number.h"
#include "lib/soundfont/wave_format.h"
#include "platform/paths.h"

#include <sys/stat.h>

namespace kestravo {

// A plain sum that relies on samples listing each sample once; a repeated one would be counted
// twice.
uint64_t PresetSamples::Words() const {
    uint64_t words = 0;
    for (const soundfont::SampleUse& use : samples) {
        words += use.words;
    }
    return words;
}

// The result points into presets, so it is valid only while this object lives and the vector is
// unchanged.
const PresetSamples* BankFileSamples::Find(int32_t sourceNumber) const {
    const auto found = soundfont::FindSourcePreset(
        presets.size(), sourceNumber, [this](size_t i) { return presets[i].bank; },
        [this](size_t i) { return presets[i].program; });
    return found ? &presets[*found] : nullptr;
}

// Only regular files get a stamp. The separators keep neighbouring numbers apart, so 1 and 23
// cannot read as 12 and 3, and two DOS paths that resolve to one file share one identity.
std::optional<SampleCatalog::Stamp> SampleCatalog::StampOf(const std::string& dosPath) {
    const auto host = platform::ResolveDosPath(dosPath);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return Stamp{*host, std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
                            std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec)};
}

std::shared_ptr<const BankFileSamples> SampleCatalog::BankFile(const std::string& dosPath) {
    const auto stamp = StampOf(dosPath);
    if (!stamp) {
        return nullptr;
    }
    if (const auto known = banks_.find(stamp->identity); known != banks_.end()) {
        return known->second;
    }
    // Counted before the file is opened, so a failed read counts too.
    ++reads_;
    std::shared_ptr<const BankFileSamples> result;
    const auto source = soundfont::FileSource::Open(stamp->host);
    soundfont::SoundFontBank font;
    if (source && soundfont::ReadSoundFontBank(*source, font) == soundfont::SbkResult::Ok &&
        !font.presetHeaders.empty()) {
        auto samples = std::make_shared<BankFileSamples>();
        samples->identity = stamp->identity;
        soundfont::PresetSampleCounter counter(font);
        for (uint32_t i = 0; i < font.PresetCount(); ++i) {
            const soundfont::PresetHeader& header = font.presetHeaders[i];
            samples->presets.push_back({header.bank, header.preset, header.name.Text(), counter.OfPreset(i)});
        }
        result = std::move(samples);
    }
    // A null result is stored as well: a file that cannot be read is not parsed again until its
    // identity changes.
    banks_[stamp->identity] = result;
    return result;
}

// A mode may keep or lower the sample rate but not raise it: a 22050 Hz file is refused by a mode
// with a target of 44100 Hz.
std::optional<uint64_t> WaveModeWords(const WaveShape& shape, uint64_t wordsPerChannel, int mode) {
    const auto conversion = soundfont::ConversionMode::FromCode(static_cast<int16_t>(mode));
    if (!conversion || shape.channels == 0 || shape.frames == 0 || shape.rate < conversion->targetRate ||
        wordsPerChannel == 0) {
        return std::nullopt;
    }
    // A one-channel file converts with the Mono choice only.
    if (shape.channels == 1 && conversion->channels != soundfont::ChannelChoice::Mono) {
        return std::nullopt;
    }
    // With 1000 words per channel, a stereo mode takes 2000 and the other choices take 1000, even
    // from a two-channel file.
    return conversion->channels == soundfont::ChannelChoice::Stereo ? 2 * wordsPerChannel : wordsPerChannel;
}

std::optional<WaveFileWords> SampleCatalog::WaveFile(const std::string& dosPath) {
    const auto stamp = StampOf(dosPath);
    if (!stamp) {
        return std::nullopt;
    }
    if (const auto known = waves_.find(stamp->identity); known != waves_.end()) {
        return known->second;
    }
    ++reads_;
    std::optional<WaveFileWords> result;
    if (const auto source = soundfont::FileSource::Open(stamp->host)) {
        soundfont::RiffReader riff(*source);
        if (const auto wave = soundfont::LocateWaveData(riff)) {
            const WaveShape shape{wave->file.format.channels, wave->file.format.samplesPerSecond, wave->frames};
            WaveFileWords words;
            for (int mode = 0; mode < kConversionModes; ++mode) {
                const auto conversion = soundfont::ConversionMode::FromCode(static_cast<int16_t>(mode));
                // A mode number without a conversion passes 0 words, which WaveModeWords answers
                // with nullopt.
                const uint64_t perChannel = conversion ? ConvertedWordsPerChannel(*wave, conversion->targetRate) : 0;
                words.byMode[static_cast<size_t>(mode)] = WaveModeWords(shape, perChannel, mode);
            }
            result = words;
        }
    }
    waves_[stamp->identity] = result;
    return result;
}

} // namespace kestravo
