/*
 * Parses hexadecimal text and reads single characters, with 0 as the answer for null text.
 */
#include "lib/midi/text_utilities.h"

#include "platform/text_helpers.h"

namespace talmiron {

uint32_t UtilHex(const char* text) {
    uint32_t value = 0;
    if (text == nullptr) {
        return value;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const int digit = platform::HexDigitValue(*c);
        if (digit >= 0) {
            // Other characters are skipped, so "1F" and "0x1F" both give 31.
            value = (value << 4) + static_cast<uint32_t>(digit);
        }
    }
    return value;
}

uint16_t UtilGetChar(const char* text, uint16_t position) {
    if (text == nullptr) {
        return 0;
    }
    // Unsigned, so characters above 127 do not turn negative; the position must lie within the
    // text or on its zero.
    return static_cast<unsigned char>(text[position]);
}

} // namespace talmiron
