#include "platform/src/profile_values.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::detail {

std::string_view ProfileDefault(const char* def) {
    std::string_view fallback = def == nullptr ? "" : def;
    return fallback.substr(0, fallback.find_last_not_of(" \t") + 1);
}

std::string_view UpToZero(std::string_view value) {
    return value.substr(0, value.find('\0'));
}

uint32_t CopyProfileText(std::string_view text, char* out, uint32_t size) {
    const size_t copied = std::min<size_t>(text.size(), size - 1);
    if (copied != 0) {
        std::memcpy(out, text.data(), copied);
    }
    out[copied] = '\0';
    return static_cast<uint32_t>(copied);
}

int32_t ProfileInt(std::optional<std::string_view> value, int32_t def) {
    if (!value) {
        return def;
    }
    const std::string_view text = *value;
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) {
        return def;
    }
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') {
        negative = text[at] == '-';
        ++at;
    }
    int64_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        number = std::min<int64_t>(number * 10 + (text[at] - '0'), int64_t{INT32_MAX} + 1);
    }
    number = negative ? -number : std::min<int64_t>(number, INT32_MAX);
    return static_cast<int32_t>(number);
}

} // namespace platform::detail
