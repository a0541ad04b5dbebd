#include "midi/text_utilities.h"

namespace talmiron {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}
} // namespace

uint32_t UtilHex(const char* text) {
    uint32_t value = 0;
    if (text == nullptr) {
        return value;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const int digit = HexDigit(*c);
        if (digit >= 0) {
            value = (value << 4) + static_cast<uint32_t>(digit);
        }
    }
    return value;
}

uint16_t UtilGetChar(const char* text, uint16_t position) {
    if (text == nullptr) {
        return 0;
    }
    return static_cast<unsigned char>(text[position]);
}

} // namespace talmiron
