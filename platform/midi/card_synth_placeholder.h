#pragma once
// Stands in for the simulated card's synthesizer input until the software synthesizer exists:
// it counts every message and plays nothing.
#include "midi_ports.h"

namespace platform::midi {

std::shared_ptr<OutputPort> CardSynthPlaceholderOutput();

} // namespace platform::midi
