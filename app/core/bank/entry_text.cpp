#include "app/core/bank/entry_text.h"

#include "app/core/audio_import/wave_for_converter.h"

#include <algorithm>
#include <cctype>

namespace kestravo {

namespace {

bool EndsWithUpper(std::string_view path, std::string_view suffix) {
    return path.size() >= suffix.size() && UpperCase(path.substr(path.size() - suffix.size())) == suffix;
}

} // namespace

std::string ThreeDigits(int value) {
    const int clamped = std::clamp(value, 0, 999);
    std::string digits = std::to_string(clamped);
    return std::string(3 - digits.size(), '0') + digits;
}

int LeadingNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 0;
    }
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), 1000000L);
    }
    return static_cast<int>(value);
}

bool IsWavFile(std::string_view path) {
    return IsAudioFileName(path);
}
bool IsSbkFile(std::string_view path) {
    return EndsWithUpper(path, ".SBK") || EndsWithUpper(path, ".SF2") || EndsWithUpper(path, ".SF3");
}
bool IsAwbFile(std::string_view path) {
    return EndsWithUpper(path, ".AWB");
}

} // namespace kestravo
