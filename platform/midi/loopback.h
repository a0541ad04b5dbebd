#pragma once
// The in-process loopback: records what is sent to it, delivers what tests inject.
#include "platform/midi/midi_ports.h"

namespace platform::midi {

std::shared_ptr<OutputPort> LoopbackOutput();
std::unique_ptr<InputPort> OpenLoopbackInput(InputDelivery delivery);

} // namespace platform::midi
