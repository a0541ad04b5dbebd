#pragma once
// The card's synthesizer input as the platform's "card" MIDI target (the mapper's default), there
// while this object exists. Until the card's synthesizer plays, the input takes and counts every
// message.
#include "platform/midi_targets.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace card {

class SynthInput final : public platform::MidiOutputPort {
public:
    void Send(uint32_t) override { received_.fetch_add(1, std::memory_order_relaxed); }
    uint64_t Received() const { return received_.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> received_{0};
};

inline constexpr const char* kCardMidiTarget = "card";

class CardMidiTarget {
public:
    CardMidiTarget();

    const SynthInput& Input() const { return *input_; }
    bool Registered() const { return registration_.Registered(); }

private:
    std::shared_ptr<SynthInput> input_ = std::make_shared<SynthInput>();
    platform::MidiTargetRegistration registration_;
};

} // namespace card
