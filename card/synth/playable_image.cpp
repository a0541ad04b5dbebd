#include "playable_image.h"

#include "soundfont/sf2_image.h"

#include <string>

namespace card::synth {

namespace {

std::optional<PlayableImage> BuiltImage(soundfont::ByteSource& source, const soundfont::SoundFontBank& bank,
                                        std::optional<uint32_t> preset) {
    auto image = soundfont::BuildSf2Image(source, bank, preset);
    if (!image) {
        return std::nullopt;
    }
    PlayableImage playable{std::make_shared<const std::vector<uint8_t>>(std::move(image->bytes)), nullptr, {}};
    for (const soundfont::Sf2Preset& each : image->presets) {
        playable.presets.push_back({each.bank, each.program});
    }
    return playable;
}

} // namespace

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
    if (!only && bank.majorVersion == 2) {
        if (FontFile taken = OpenFontFile(file.c_str())) {
            PlayableImage playable{nullptr, std::move(taken), {}};
            for (uint32_t each = 0; each < bank.PresetCount(); ++each) {
                playable.presets.push_back({bank.presetHeaders[each].bank, bank.presetHeaders[each].preset});
            }
            return playable;
        }
    }
    return BuiltImage(*source, bank, preset);
}

std::optional<PlayableImage> RebuiltImage(const PlayableImage& taken) {
    if (taken.file == nullptr) {
        return std::nullopt;
    }
    // The taken file by its open descriptor: the same file even when its name is gone.
    const auto source =
        soundfont::FileSource::Open("/proc/self/fd/" + std::to_string(fileno(taken.file.get())));
    soundfont::SoundFontBank bank;
    if (source == nullptr || soundfont::ReadSoundFontBank(*source, bank) != soundfont::SbkResult::Ok) {
        return std::nullopt;
    }
    return BuiltImage(*source, bank, std::nullopt);
}

} // namespace card::synth
