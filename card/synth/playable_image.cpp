#include "card/synth/playable_image.h"

#include "lib/soundfont/format/sf2_image.h"

#include <string>

namespace card::synth {

namespace {

std::optional<PlayableImage> BuiltImage(soundfont::ByteSource& source, const soundfont::SoundFontBank& bank,
                                        std::optional<uint32_t> preset) {
    auto image = soundfont::BuildSf2Image(source, bank, preset);
    if (!image) {
        return std::nullopt;
    }
    PlayableImage playable{std::make_shared<const std::vector<uint8_t>>(std::move(image->bytes)), nullptr, nullptr, {}};
    for (const soundfont::Sf2Preset& each : image->presets) {
        playable.presets.push_back({each.bank, each.program});
    }
    return playable;
}

// A whole SoundFont 1 bank as an image whose samples FluidSynth reads straight from the taken file.
std::optional<PlayableImage> ConvertedBank(soundfont::ByteSource& source, const soundfont::SoundFontBank& bank,
                                           FontFile file) {
    auto built = soundfont::BuildSf2Pieces(source, bank);
    if (!built || file == nullptr) {
        return std::nullopt;
    }
    auto owner = std::make_shared<const soundfont::Sf2Pieces>(std::move(*built));
    auto pieces = std::make_shared<FontPieces>();
    pieces->pieces.push_back({FontPiece::From::Memory, owner->head, 0, owner->head.size()});
    for (const soundfont::Sf2SampleRange& sample : owner->samples) {
        pieces->pieces.push_back({FontPiece::From::File, {}, sample.sourceOffset, uint64_t{sample.words} * 2});
        pieces->pieces.push_back({FontPiece::From::Zeros, {}, 0, uint64_t{soundfont::kSf2GuardWords} * 2});
    }
    pieces->pieces.push_back({FontPiece::From::Memory, owner->tail, 0, owner->tail.size()});
    pieces->file = std::move(file);
    pieces->owner = owner;
    PlayableImage playable{nullptr, std::move(pieces), nullptr, {}};
    for (const soundfont::Sf2Preset& each : owner->presets) {
        playable.presets.push_back({each.bank, each.program});
    }
    return playable;
}

} // namespace

size_t PlayableImage::MemoryBytes() const {
    size_t bytes = image ? image->size() : 0;
    if (pieces) {
        for (const FontPiece& piece : pieces->pieces) {
            bytes += piece.from == FontPiece::From::Memory ? piece.size : 0;
        }
    }
    return bytes;
}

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
    // Compressed samples are decoded by FluidSynth alone: such a file is always taken whole, also
    // for one preset of it (the slot plays that preset of the whole file).
    const bool compressed = bank.HasCompressedSamples();
    if (only && !compressed) {
        return BuiltImage(*source, bank, preset);
    }
    FontFile taken = OpenFontFile(file.c_str());
    if (taken == nullptr) {
        return std::nullopt;
    }
    if (bank.majorVersion >= 2 || compressed) {
        PlayableImage playable{nullptr, nullptr, std::move(taken), {}, compressed};
        if (only) {
            playable.presets.push_back(*only);
            return playable;
        }
        for (uint32_t each = 0; each < bank.PresetCount(); ++each) {
            playable.presets.push_back({bank.presetHeaders[each].bank, bank.presetHeaders[each].preset});
        }
        return playable;
    }
    return ConvertedBank(*source, bank, std::move(taken));
}

std::optional<PlayableImage> RebuiltImage(const PlayableImage& taken) {
    // Rebuilt without its compressed samples it would play nothing.
    if (taken.file == nullptr || taken.compressed) {
        return std::nullopt;
    }
    // The taken file by its open descriptor: the same file even when its name is gone.
    const auto source =
        soundfont::FileSource::Open("/proc/self/fd/" + std::to_string(fileno(taken.file.get())));
    soundfont::SoundFontBank bank;
    if (source == nullptr || soundfont::ReadSoundFontBank(*source, bank) != soundfont::SbkResult::Ok) {
        return std::nullopt;
    }
    return ConvertedBank(*source, bank, taken.file);
}

} // namespace card::synth
