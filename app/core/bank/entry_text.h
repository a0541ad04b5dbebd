#pragma once
// The small texts of the virtual bank: three-digit indexes, leading numbers, and the kinds of source
// file by extension. The entry itself is bank_entry.h.
#include "app/core/common/text_case.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestravo {

inline constexpr int kLastIndex = 127; // patch and bank indexes are 0 to 127

// Three decimal digits with leading zeros ("007"); the value is clamped to 0 to 999 first.
std::string ThreeDigits(int value);
// The decimal number at the start of a text (leading blanks skipped); 0 when there is none.
int LeadingNumber(std::string_view text);

// True when the path names a WAV entry's file: ".WAV" or another audio file that becomes one
// (audio_import/wave_for_converter.h); ".SBK", ".SF2" or ".SF3": a SoundFont bank; ".AWB". Compared
// in upper case.
bool IsWavFile(std::string_view path);
bool IsSbkFile(std::string_view path);
bool IsAwbFile(std::string_view path);

} // namespace kestravo
