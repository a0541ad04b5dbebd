#pragma once
// The conversion mode of a WAV instrument: rate index × 4 + channel choice, 0 to 11.
#include <cstdint>
#include <optional>

namespace soundfont {

// Mono, Left and Right double as the channel selector of one conversion (1, 2, 3).
enum class ChannelChoice : uint8_t { Stereo = 0, Mono = 1, Left = 2, Right = 3 };

struct ConversionMode {
    uint32_t targetRate = 44100;
    ChannelChoice channels = ChannelChoice::Stereo;

    // nullopt for values outside 0 to 11.
    static std::optional<ConversionMode> FromCode(int16_t mode);
};

} // namespace soundfont
