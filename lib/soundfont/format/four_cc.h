/*
 * Turns text into a four-byte value and builds the named ids from it at compile time, so that
 * readers and writers compare and copy bytes in file order with no byte swapping. The same type
 * serves for chunk ids and for the form or list type that follows a RIFF or LIST header; which
 * role an id plays depends on the argument it is passed as.
 */
#pragma once
// A RIFF chunk id or list type: four bytes compared exactly (case matters).
#include "contracts/riff_ids.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace soundfont {

struct FourCC {
    // Zero by default, so a chunk left without a form or list type differs from any type spelled
    // in letters.
    std::array<uint8_t, 4> bytes{};

    static constexpr FourCC Of(std::string_view text) {
        FourCC id;
        // Longer text is cut, and shorter text leaves zero bytes, not spaces, so a three-letter id
        // needs its trailing space in the text: "abc" gives 61 62 63 00.
        for (size_t i = 0; i < 4 && i < text.size(); ++i) {
            id.bytes[i] = static_cast<uint8_t>(text[i]);
        }
        return id;
    }
    friend constexpr bool operator==(const FourCC&, const FourCC&) = default;
};

// Every id the library reads or writes, spelled in contracts/riff_ids.h.
namespace ids {
inline constexpr FourCC kRiff = FourCC::Of(contracts::riff::kRiff);
inline constexpr FourCC kList = FourCC::Of(contracts::riff::kList);
// A form type, looked for inside a RIFF chunk rather than as a chunk id.
inline constexpr FourCC kSfbk = FourCC::Of(contracts::riff::kSfbk);
inline constexpr FourCC kInfo = FourCC::Of(contracts::riff::kInfo);
inline constexpr FourCC kSdta = FourCC::Of(contracts::riff::kSdta);
inline constexpr FourCC kPdta = FourCC::Of(contracts::riff::kPdta);
inline constexpr FourCC kIfil = FourCC::Of(contracts::riff::kIfil);
inline constexpr FourCC kIsng = FourCC::Of(contracts::riff::kIsng);
inline constexpr FourCC kIrom = FourCC::Of(contracts::riff::kIrom);
inline constexpr FourCC kIver = FourCC::Of(contracts::riff::kIver);
inline constexpr FourCC kInam = FourCC::Of(contracts::riff::kInam);
inline constexpr FourCC kIcrd = FourCC::Of(contracts::riff::kIcrd);
inline constexpr FourCC kIprd = FourCC::Of(contracts::riff::kIprd);
inline constexpr FourCC kIsft = FourCC::Of(contracts::riff::kIsft);
inline constexpr FourCC kSmpl = FourCC::Of(contracts::riff::kSmpl);
inline constexpr FourCC kSnam = FourCC::Of(contracts::riff::kSnam);
inline constexpr FourCC kPhdr = FourCC::Of(contracts::riff::kPhdr);
inline constexpr FourCC kPbag = FourCC::Of(contracts::riff::kPbag);
inline constexpr FourCC kPmod = FourCC::Of(contracts::riff::kPmod);
inline constexpr FourCC kPgen = FourCC::Of(contracts::riff::kPgen);
inline constexpr FourCC kInst = FourCC::Of(contracts::riff::kInst);
inline constexpr FourCC kIbag = FourCC::Of(contracts::riff::kIbag);
inline constexpr FourCC kImod = FourCC::Of(contracts::riff::kImod);
inline constexpr FourCC kIgen = FourCC::Of(contracts::riff::kIgen);
inline constexpr FourCC kShdr = FourCC::Of(contracts::riff::kShdr);
inline constexpr FourCC kWave = FourCC::Of(contracts::riff::kWave);
inline constexpr FourCC kFmt = FourCC::Of(contracts::riff::kFmt);
inline constexpr FourCC kData = FourCC::Of(contracts::riff::kData);
} // namespace ids

} // namespace soundfont
