// The card's sample-memory meter for a bank of ten entries of a real stereo General MIDI font
// (FluidR3, programs 0 to 9 of bank 0 in slots 0 to 9), against the anchor measured in the same run:
// the sum of the sizes of the distinct samples those presets play, walked here from the font's
// tables. Also the sum of the presets' own sizes, which a card that counts each slot alone shows.
// Then the cost of one slot load while every change is written to the state file under the lock,
// for all 128 programs, against the anchor of one replace of a state file of the same size.
// Skips where FluidR3 is not installed (package fluid-soundfont-gm).
#include "card/aweman/card_model.h"
#include "card/aweman/card_state_file.h"
#include "lib/soundfont/format/soundfont_bank.h"
#include "platform/file_replace.h"
#include "platform/profile.h"
#include "tests/support/scratch_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kFontDos = "Z:\\usr\\share\\sounds\\sf2\\FluidR3_GM.sf2";
constexpr int kEntries = 10;

// Words of the distinct samples that the presets of programs 0 to kEntries - 1 in bank 0 play.
uint64_t DistinctSampleWords(const soundfont::SoundFontBank& bank) {
    std::set<uint32_t> samples;
    for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
        const auto& header = bank.presetHeaders[preset];
        if (header.bank != 0 || header.preset >= kEntries) {
            continue;
        }
        const auto zones = bank.PresetZones(preset);
        for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
            const auto instrument = soundfont::SoundFontBank::FindGenerator(
                bank.presetGenerators, bank.PresetZoneGenerators(bag), contracts::sf2::kInstrument);
            if (!instrument) {
                continue;
            }
            const auto instrumentZones = bank.InstrumentZones(*instrument);
            for (uint32_t ibag = instrumentZones.begin; ibag < instrumentZones.end; ++ibag) {
                if (const auto sample = soundfont::SoundFontBank::FindGenerator(
                        bank.instrumentGenerators, bank.InstrumentZoneGenerators(ibag),
                        contracts::sf2::kSampleId)) {
                    samples.insert(*sample);
                }
            }
        }
    }
    uint64_t words = 0;
    for (uint32_t sample : samples) {
        words += bank.samples.at(sample).end - bank.samples.at(sample).start;
    }
    return words;
}

} // namespace

int main() {
    if (!std::filesystem::exists(kFont)) {
        std::printf("SKIP: %s is not installed (package fluid-soundfont-gm)\n", kFont);
        return 0;
    }
    testsupport::ScratchFolder home;
    home.SetEnvironment("HOME", home.Path().string());
    platform::WritePrivateProfileString("AWE32", "DRAM", "65535", "SBWIN.INI");

    const auto source = soundfont::FileSource::Open(kFont);
    soundfont::SoundFontBank bank;
    if (!source || soundfont::ReadSoundFontBank(*source, bank) != soundfont::SbkResult::Ok) {
        std::printf("FAIL: %s cannot be read\n", kFont);
        return 1;
    }
    const uint64_t anchorWords = DistinctSampleWords(bank);

    card::SbkCache cache;
    card::CardModel model(home.Path() / "windows" / "AWECARD.DAT", cache);
    uint64_t eachAloneWords = 0;
    for (int program = 0; program < kEntries; ++program) {
        if (model.LoadInstrument(1, program, kFontDos, program) != card::kSuccess) {
            std::printf("FAIL: program %d does not load\n", program);
            return 1;
        }
        eachAloneWords += cache.Get(kFont)->FindProgram(program)->sampleWords;
    }
    // What the meter shows: AWEQUERYDRAM's total minus free, in KB.
    const uint32_t meterKb = (model.TotalWords() - model.FreeWords()) / 512;
    const double anchorKb = static_cast<double>(anchorWords) / 512;
    std::printf("FluidR3, programs 0-%d of bank 0 in ten slots\n", kEntries - 1);
    std::printf("anchor: distinct samples %.0f KB\n", anchorKb);
    std::printf("meter: %u KB used, ratio to anchor %.3f\n", meterKb, meterKb / anchorKb);
    std::printf("each slot counted alone: %.0f KB, ratio to anchor %.3f\n", eachAloneWords / 512.0,
                eachAloneWords / 512.0 / anchorKb);

    const auto start = std::chrono::steady_clock::now();
    for (int program = 0; program < 128; ++program) {
        model.LoadInstrument(2, program, kFontDos, program);
    }
    const double perLoadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 128;
    const auto stateFile = home.Path() / "windows" / "AWECARD.DAT";
    const auto state = card::ReadCardState(stateFile);
    const std::string text = state ? card::FormatCardState(*state) : std::string();
    const auto replaceStart = std::chrono::steady_clock::now();
    constexpr int kReplaces = 20;
    for (int i = 0; i < kReplaces; ++i) {
        platform::ReplaceFile(home.Path() / "REPLACED.DAT", text);
    }
    const double replaceMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - replaceStart).count() /
        kReplaces;
    std::printf("128 slot loads: %.2f ms each; anchor: one replace of the %zu-byte state %.2f ms; ratio %.2f\n",
                perLoadMs, text.size(), replaceMs, perLoadMs / replaceMs);
    return 0;
}
