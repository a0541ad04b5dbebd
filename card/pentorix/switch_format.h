#pragma once
// The bank-switch message as the driver expects it: F0, the body prefix, the path's bytes, the body
// suffix, F7. The prefix and suffix come from the texts of "Prev" and "Post" (section "SysEx" of
// KESTRAVO.INI), hexadecimal bytes separated by anything that is not a hexadecimal digit. A leading
// F0 of "Prev" and a trailing F7 of "Post" are the message's own start and end, which a sequencer
// adds itself when the texts leave them out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentorix {

struct SwitchFormat {
    std::vector<uint8_t> prefix; // data bytes after F0
    std::vector<uint8_t> suffix; // data bytes before F7
};

inline constexpr const char* kDefaultPrev = "F0 41 57 45";
inline constexpr const char* kDefaultPost = "F7";

// nullopt for texts that no System Exclusive message can carry: a number above FF, or a byte of
// 80 or above other than the leading F0 and the trailing F7.
std::optional<SwitchFormat> ParseSwitchFormat(std::string_view prev, std::string_view post);
// The format of a settings file; the defaults where its texts cannot be carried.
SwitchFormat ReadSwitchFormat(const std::string& settingsFile);

} // namespace pentorix
