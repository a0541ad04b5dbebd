#include "platform/src/wildcard.h"

#include "platform/src/ascii_case.h"
#include "platform/text_helpers.h"

namespace platform::detail {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;
    }
    // Greedy match with one backtracking point, the last "*": linear in practice, never exponential.
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            nameAtStar = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool MatchesAnyPattern(std::string_view name, std::string_view patterns) {
    bool anyPattern = false;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) {
            end = patterns.size();
        }
        const std::string_view pattern = TrimBlanks(patterns.substr(start, end - start));
        if (!pattern.empty()) {
            anyPattern = true;
            if (MatchesPattern(name, pattern)) {
                return true;
            }
        }
        start = end + 1;
    }
    return !anyPattern;
}

} // namespace platform::detail
