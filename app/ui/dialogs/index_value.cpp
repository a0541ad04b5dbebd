#include "app/ui/dialogs/index_value.h"

#include <algorithm>

namespace kestravo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int16_t IndexFromText(std::string_view text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) {
        return kLowestIndex;
    }
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    // Anything above the highest index is limited to it, so the whole part stops growing there and
    // a long run of digits can never overflow.
    int whole = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        whole = std::min(whole * 10 + (text[at] - '0'), kHighestIndex + 1);
    }
    if (at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1]) && text[at + 1] >= '5') {
        ++whole;
    }
    if (negative) {
        return kLowestIndex;
    }
    return static_cast<int16_t>(
        std::clamp(whole, static_cast<int>(kLowestIndex), static_cast<int>(kHighestIndex)));
}

} // namespace kestravo
