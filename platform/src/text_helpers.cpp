#include "platform/text_helpers.h"

#include "platform/profile.h"

namespace platform {

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string ReadProfileText(const char* section, const char* key, const char* def, const char* file) {
    return ProfileReader(file).Text(section, key, def);
}

std::string Field(std::string_view text, int n, char separator) {
    if (n < 0) {
        return {};
    }
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const auto next = text.find(separator, start);
        if (next == std::string_view::npos) {
            return {};
        }
        start = next + 1;
    }
    const auto end = text.find(separator, start);
    return std::string(TrimBlanks(text.substr(start, end == std::string_view::npos ? text.npos : end - start)));
}

std::string RemoveChar(std::string_view text, char c) {
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        if (ch != c) {
            result.push_back(ch);
        }
    }
    return result;
}

std::string ZeroCut(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

int HexDigitValue(char c) {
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

std::string FileTitle(std::string_view path) {
    const auto cut = path.find_last_of("\\:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string JoinDosPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '\\') {
        joined.push_back('\\');
    }
    joined.append(name);
    return joined;
}

} // namespace platform
