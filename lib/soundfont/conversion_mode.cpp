/*
 * Splits a mode number into a target rate and a channel choice: mode 6 gives index 1, 22050, and
 * remainder 2, Left.
 */
#include "lib/soundfont/conversion_mode.h"

#include <array>

namespace soundfont {

namespace {
constexpr std::array<uint32_t, 3> kTargetRates = {44100, 22050, 11025};
}

std::optional<ConversionMode> ConversionMode::FromCode(int16_t mode) {
    if (mode < 0 || mode >= static_cast<int16_t>(kTargetRates.size() * 4)) {
        return std::nullopt;
    }
    return ConversionMode{kTargetRates[static_cast<size_t>(mode / 4)], static_cast<ChannelChoice>(mode % 4)};
}

} // namespace soundfont
