#include "card_midi_target.h"

namespace card {

CardMidiTarget::CardMidiTarget()
    : registration_(kCardMidiTarget, platform::MidiOutputFactory([input = input_] { return input; })) {}

} // namespace card
