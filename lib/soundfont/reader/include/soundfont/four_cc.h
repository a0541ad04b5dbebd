#pragma once
// A RIFF chunk id or list type: four bytes compared exactly (case matters).
#include <array>
#include <cstdint>
#include <string_view>

namespace soundfont {

struct FourCC {
    std::array<uint8_t, 4> bytes{};

    static constexpr FourCC Of(std::string_view text) {
        FourCC id;
        for (size_t i = 0; i < 4 && i < text.size(); ++i) {
            id.bytes[i] = static_cast<uint8_t>(text[i]);
        }
        return id;
    }
    friend constexpr bool operator==(const FourCC&, const FourCC&) = default;
};

namespace ids {
inline constexpr FourCC kRiff = FourCC::Of("RIFF");
inline constexpr FourCC kList = FourCC::Of("LIST");
} // namespace ids

} // namespace soundfont
