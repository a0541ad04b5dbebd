#include "card/pentorix/newest_request.h"

#include <algorithm>

namespace pentorix {

void NewestRequest::Put(std::span<const uint8_t> path) {
    Buffer& buffer = buffers_[back_];
    buffer.length = std::min(path.size(), buffer.bytes.size());
    std::copy_n(path.begin(), buffer.length, buffer.bytes.begin());
    back_ = middle_.exchange(static_cast<uint8_t>(back_ | kFresh), std::memory_order_acq_rel) & kIndex;
    changes_.fetch_add(1, std::memory_order_release);
    changes_.notify_one();
}

std::optional<std::string> NewestRequest::Take() {
    if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) {
        return std::nullopt;
    }
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
    const Buffer& buffer = buffers_[front_];
    return std::string(buffer.bytes.begin(), buffer.bytes.begin() + static_cast<ptrdiff_t>(buffer.length));
}

uint32_t NewestRequest::WaitAfter(uint32_t seen) {
    changes_.wait(seen, std::memory_order_acquire);
    return changes_.load(std::memory_order_acquire);
}

void NewestRequest::Wake() {
    changes_.fetch_add(1, std::memory_order_release);
    changes_.notify_all();
}

} // namespace pentorix
