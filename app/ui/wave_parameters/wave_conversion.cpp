/*
 * Carries a WAV entry through three library steps: fill the generator table, write the SBK file,
 * load that file into the entry's bank and patch. LoadWaveEntry runs all of them, while
 * WriteWaveSbk does the first two for callers that want only the file. The generator table is held
 * by the library rather than passed to the writer, so it is filled anew before each write.
 */
#include "app/ui/wave_parameters/wave_conversion.h"

#include "app/core/audio_import/wave_for_converter.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/private_temp_folder.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <limits>

namespace kestravo {

// Clamped before the cast, so "40000" becomes 32767; a bare cast would wrap it to -25536.
int16_t GeneratorValue(const std::string& text) {
    const int32_t value = NumericValue(text);
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

WaveConversion::WaveConversion(const WaveParameterSets& sets, const SoundFontParameterTable& table,
                               const TalmironApi& talmiron, StatusLine& status)
    : sets_(sets), table_(table), talmiron_(talmiron), status_(status) {}

void WaveConversion::FillGeneratorTable(const std::string& entryText) {
    // Comes before the lookup, so it is also made for an entry without a parameter set.
    talmiron_.AWESETGENTABLE(-1, 0);
    const int position = sets_.Find(BankEntry(entryText).parameterSetKey());
    if (position < 0) {
        return;
    }
    const WaveParameterSet& set = sets_.at(position);
    for (const SoundFontParameter& record : table_) {
        // The number indexes the set's fixed array, so records outside 0 to kGenerators - 1 are
        // passed over.
        if (record.number < 0 || record.number >= kGenerators) {
            continue;
        }
        const std::string& text = set.values[static_cast<size_t>(record.number)];
        // An empty text means no value was given; passing it on would set the generator to 0.
        if (!text.empty()) {
            talmiron_.AWESETGENTABLE(static_cast<int16_t>(record.number), GeneratorValue(text));
        }
    }
}

int16_t WaveConversion::WriteWaveSbk(const std::string& entryText, const std::string& sbkPath) {
    StatusScope scope(status_, "Converting Wave-file");
    FillGeneratorTable(entryText);
    const BankEntry entry(entryText);
    const std::string& sourceFile = entry.file();
    // Named after the entry's own file, whatever file the converter reads.
    const std::string presetName = UpperCase(platform::FileTitle(sourceFile));
    const auto mode = static_cast<int16_t>(entry.number());
    // A named local, so that the path stays valid until the writer has returned.
    const WaveForConverter wave(sourceFile);
    return talmiron_.AWEWRITESBK(sbkPath.c_str(), wave.path().c_str(), presetName.c_str(), mode);
}

bool WaveConversion::LoadWaveEntry(const std::string& entryText) {
    // Lives until the function returns, because the load at the end still reads the file inside
    // it.
    const PrivateTempFolder temporary;
    if (!temporary.ok()) {
        return false;
    }
    const std::string sbk = temporary.PathOf("TEMP.TMP");
    WriteWaveSbk(entryText, sbk);
    const BankEntry entry(entryText);
    const auto patch = static_cast<int16_t>(entry.patch());
    const auto bank = static_cast<int16_t>(entry.bank());
    return talmiron_.AWELOADUSERINSTRUMENT(bank, patch, sbk.c_str(), 0) == 0;
}

} // namespace kestravo
