#include "playable_image.h"

#include "soundfont/sf2_image.h"

namespace card::synth {

std::optional<PlayableImage> ReadPlayableImage(const std::filesystem::path& file,
                                               std::optional<PresetNumber> only) {
    const auto source = soundfont::FileSource::Open(file);
    soundfont::SoundFontBank bank;
    if (source == nullptr || soundfont::ReadSoundFontBank(*source, bank) != soundfont::SbkResult::Ok) {
        return std::nullopt;
    }
    std::optional<uint32_t> preset;
    if (only) {
        preset = soundfont::FindPreset(bank, only->bank, only->program);
        if (!preset) {
            return std::nullopt;
        }
    }
    auto image = soundfont::BuildSf2Image(*source, bank, preset);
    if (!image) {
        return std::nullopt;
    }
    PlayableImage playable{std::make_shared<const std::vector<uint8_t>>(std::move(image->bytes)), {}};
    for (const soundfont::Sf2Preset& each : image->presets) {
        playable.presets.push_back({each.bank, each.program});
    }
    return playable;
}

} // namespace card::synth
