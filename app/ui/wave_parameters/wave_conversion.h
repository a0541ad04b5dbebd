#pragma once
// A WAV entry on its way to the card: TALMIRON's generator table filled from the entry's wave
// parameter set, the WAV file (or the WAV copy of another audio file, audio_import/) written as a
// one-preset SBK file TEMP.TMP with the entry's conversion mode, preset 0 of that file loaded into
// the entry's slot, the file removed again.
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/startup/data_file.h"

#include <cstdint>
#include <string>

namespace kestravo {

// A parameter text as the 16-bit generator value: its leading number (0 for a text without one),
// limited to -32768 to 32767.
int16_t GeneratorValue(const std::string& text);

class WaveConversion : public WaveEntryLoader {
public:
    WaveConversion(const WaveParameterSets& sets, const SoundFontParameterTable& table,
                   const TalmironApi& talmiron, StatusLine& status);
    bool LoadWaveEntry(const std::string& entryText) override;
    // The entry's WAV file as a one-preset SBK file at `sbkPath`, its wave parameter set applied (the
    // SoundFont 2 export takes it from there too); the SBK writer's result.
    int16_t WriteWaveSbk(const std::string& entryText, const std::string& sbkPath);

private:
    void FillGeneratorTable(const std::string& entryText);

    const WaveParameterSets& sets_;
    const SoundFontParameterTable& table_;
    const TalmironApi& talmiron_;
    StatusLine& status_;
};

} // namespace kestravo
