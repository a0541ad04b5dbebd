#include "app/core/common/text_case.h"

#include "platform/text_helpers.h"

#include <cctype>

namespace kestravo {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::string TrimBlanks(std::string_view text) {
    return std::string(platform::TrimBlanks(text, " "));
}

} // namespace kestravo
