#include "entry_text.h"

#include <cctype>

namespace kestravo {

namespace {
bool EndsWithUpper(std::string_view path, std::string_view suffix) {
    return path.size() >= suffix.size() && UpperCase(path.substr(path.size() - suffix.size())) == suffix;
}
} // namespace

std::string EntryFile(std::string_view entryText) {
    const auto slash = entryText.find('/');
    if (slash == std::string_view::npos || slash < 10) {
        return {};
    }
    return std::string(entryText.substr(10, slash - 10));
}

bool IsWavFile(std::string_view path) {
    return EndsWithUpper(path, ".WAV");
}
bool IsSbkFile(std::string_view path) {
    return EndsWithUpper(path, ".SBK");
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace kestravo
