#include "card/pentorix/switch_reader.h"

#include "contracts/midi_status.h"

#include <algorithm>

namespace pentorix {

namespace {
constexpr uint8_t kSysExStart = contracts::midi::kSysExStart;
constexpr uint8_t kSysExEnd = contracts::midi::kSysExEnd;
constexpr uint8_t kFirstRealTime = contracts::midi::kFirstRealTime;
constexpr uint8_t kFirstStatus = contracts::midi::kFirstStatus;
} // namespace

SwitchReader::SwitchReader(SwitchFormat format)
    : format_(std::move(format)), body_(format_.prefix.size() + kMaxPathLength + format_.suffix.size()) {}

bool SwitchReader::Take(uint8_t byte) {
    if (byte >= kFirstRealTime) {
        return false;
    }
    if (byte == kSysExStart) {
        inMessage_ = true;
        overflow_ = false;
        length_ = 0;
        return false;
    }
    if (byte == kSysExEnd) {
        const bool complete = inMessage_ && !overflow_;
        inMessage_ = false;
        return complete;
    }
    if (byte >= kFirstStatus) {
        inMessage_ = false;
        return false;
    }
    if (inMessage_) {
        if (length_ < body_.size()) {
            body_[length_++] = byte;
        } else {
            overflow_ = true;
        }
    }
    return false;
}

std::span<const uint8_t> SwitchReader::Path() const {
    const size_t prefix = format_.prefix.size();
    const size_t suffix = format_.suffix.size();
    if (length_ <= prefix + suffix) {
        return {};
    }
    const std::span<const uint8_t> body(body_.data(), length_);
    if (!std::equal(format_.prefix.begin(), format_.prefix.end(), body.begin()) ||
        !std::equal(format_.suffix.begin(), format_.suffix.end(),
                    body.end() - static_cast<ptrdiff_t>(suffix))) {
        return {};
    }
    const auto path = body.subspan(prefix, length_ - prefix - suffix);
    if (path.size() > kMaxPathLength || std::find(path.begin(), path.end(), 0) != path.end()) {
        return {};
    }
    return path;
}

} // namespace pentorix
