#include "lib/soundfont/format/sf2_image.h"

#include "lib/soundfont/format/sf2_builder.h"

namespace soundfont {

std::optional<uint32_t> FindPreset(const SoundFontBank& bank, uint16_t bankNumber, uint16_t program) {
    for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
        const PresetHeader& header = bank.presetHeaders[preset];
        if (header.bank == bankNumber && header.preset == program) {
            return preset;
        }
    }
    return std::nullopt;
}

std::optional<Sf2Image> BuildSf2Image(ByteSource& source, const SoundFontBank& bank,
                                      std::optional<uint32_t> onlyPreset) {
    Sf2Source sourceBank(source, bank);
    Sf2Builder builder;
    if (onlyPreset) {
        builder.AddPreset(sourceBank, *onlyPreset);
    } else {
        for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
            builder.AddPreset(sourceBank, preset);
        }
    }
    return builder.Write({.name = bank.name, .created = {}, .software = {}});
}

std::optional<Sf2Pieces> BuildSf2Pieces(ByteSource& source, const SoundFontBank& bank) {
    Sf2Source sourceBank(source, bank);
    Sf2Builder builder(Sf2Builder::Samples::StayInSource);
    for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
        builder.AddPreset(sourceBank, preset);
    }
    return std::move(builder).TakePieces({.name = bank.name, .created = {}, .software = {}});
}

} // namespace soundfont
