#include "card/aweman/card_midi_target.h"

namespace card {

CardMidiTarget::CardMidiTarget(platform::MidiOutputFactory open)
    : registration_(kCardMidiTarget, std::move(open)) {}

} // namespace card
