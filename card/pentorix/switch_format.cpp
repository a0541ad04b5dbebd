#include "card/pentorix/switch_format.h"

#include "contracts/midi_status.h"
#include "platform/text_helpers.h"

namespace pentorix {

namespace {

constexpr uint8_t kSysExStart = contracts::midi::kSysExStart;
constexpr uint8_t kSysExEnd = contracts::midi::kSysExEnd;
constexpr uint8_t kFirstStatus = contracts::midi::kFirstStatus;

// The numbers of the text; nullopt when one is above FF.
std::optional<std::vector<uint8_t>> HexBytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    int value = -1;
    for (const char c : text) {
        const int digit = platform::HexDigitValue(c);
        if (digit < 0) {
            if (value >= 0) {
                bytes.push_back(static_cast<uint8_t>(value));
            }
            value = -1;
            continue;
        }
        value = value < 0 ? digit : value * 16 + digit;
        if (value > 0xFF) {
            return std::nullopt;
        }
    }
    if (value >= 0) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

bool AllData(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) {
        if (byte >= kFirstStatus) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<SwitchFormat> ParseSwitchFormat(std::string_view prev, std::string_view post) {
    auto prefix = HexBytes(prev);
    auto suffix = HexBytes(post);
    if (!prefix || !suffix) {
        return std::nullopt;
    }
    if (!prefix->empty() && prefix->front() == kSysExStart) {
        prefix->erase(prefix->begin());
    }
    if (!suffix->empty() && suffix->back() == kSysExEnd) {
        suffix->pop_back();
    }
    if (!AllData(*prefix) || !AllData(*suffix)) {
        return std::nullopt;
    }
    return SwitchFormat{std::move(*prefix), std::move(*suffix)};
}

SwitchFormat ReadSwitchFormat(const std::string& settingsFile) {
    const std::string prev = platform::ReadProfileText("SysEx", "Prev", kDefaultPrev, settingsFile.c_str());
    const std::string post = platform::ReadProfileText("SysEx", "Post", kDefaultPost, settingsFile.c_str());
    if (auto format = ParseSwitchFormat(prev, post)) {
        return std::move(*format);
    }
    return *ParseSwitchFormat(kDefaultPrev, kDefaultPost);
}

} // namespace pentorix
