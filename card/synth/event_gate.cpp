#include "card/synth/event_gate.h"

namespace card::synth {

uint64_t EventGate::ChangeBegins() {
    std::lock_guard lock(mutex_);
    return ++begun_;
}

void EventGate::ChangeDone(uint64_t change) {
    std::lock_guard lock(mutex_);
    if (change > done_) {
        done_ = change;
    }
    // Delivered under the lock: a message sent meanwhile cannot overtake the ones held before it.
    while (!held_.empty() && held_.front().waitsFor <= done_) {
        deliver_(held_.front().message);
        held_.pop_front();
    }
}

void EventGate::Send(uint32_t message) {
    std::lock_guard lock(mutex_);
    if (held_.empty() && done_ >= begun_) {
        deliver_(message);
        return;
    }
    held_.push_back({begun_, message});
}

size_t EventGate::Held() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

} // namespace card::synth
