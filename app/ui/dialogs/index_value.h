#pragma once
// The number fields of "Bank Index" and "Instrument Index" are plain text boxes, read once when OK
// is pressed.
#include <cstdint>
#include <string_view>

namespace kestravo {

inline constexpr int16_t kLowestIndex = 0;
inline constexpr int16_t kHighestIndex = 127;

// The leading decimal number of the text, leading blanks skipped (" 12x" is 12); a fraction is
// rounded half away from zero ("12.5" is 13); a text that does not start with a number is 0; the
// result is limited to 0 to 127.
int16_t IndexFromText(std::string_view text);

} // namespace kestravo
