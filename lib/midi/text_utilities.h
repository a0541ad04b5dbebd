#pragma once
// Small text helpers for the application: a hexadecimal parser and a byte picker.
#include <cstdint>

namespace talmiron {

// The value of the hexadecimal digits in the text (any case); every other character is skipped and
// only the last eight digits count.
uint32_t UtilHex(const char* text);
// The byte at the position, 0 to 255; 0 for a null address. No end check: the caller stops at 0.
uint16_t UtilGetChar(const char* text, uint16_t position);

} // namespace talmiron
