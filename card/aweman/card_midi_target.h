#pragma once
// The card's synthesizer input as the platform's "card" MIDI target (the mapper's default), there
// while this object exists. Each open of the device asks `open` for the input.
#include "platform/midi_targets.h"

namespace card {

inline constexpr const char* kCardMidiTarget = "card";

class CardMidiTarget {
public:
    explicit CardMidiTarget(platform::MidiOutputFactory open);

    bool Registered() const { return registration_.Registered(); }

private:
    platform::MidiTargetRegistration registration_;
};

} // namespace card
