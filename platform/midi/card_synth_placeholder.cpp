/*
 * Provides one process-wide output port that discards messages and keeps a count of them, which
 * CardSynthPlaceholderDropped reads from the same instance.
 */
#include "card_synth_placeholder.h"

#include "platform/midi.h"

#include <atomic>

namespace platform::midi {

namespace {

class CardSynthPlaceholder : public OutputPort {
public:
    // Relaxed order is enough, as the count guards no other data; concurrent sends are still all
    // counted.
    void Send(uint32_t) override { dropped_.fetch_add(1, std::memory_order_relaxed); }
    uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> dropped_{0};
};

std::shared_ptr<CardSynthPlaceholder> Instance() {
    static const auto placeholder = std::make_shared<CardSynthPlaceholder>();
    return placeholder;
}

} // namespace

std::shared_ptr<OutputPort> CardSynthPlaceholderOutput() {
    return Instance();
}

} // namespace platform::midi

namespace platform {

uint64_t CardSynthPlaceholderDropped() {
    return midi::Instance()->Dropped();
}

} // namespace platform
