#pragma once
// MIDI inputs that hand over every byte that arrives, System Exclusive messages included, in the
// packets the device delivers: a packet may hold a part of a message or several messages. The
// short-message inputs of midi.h never see these packets.
#include "platform/midi_targets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Called from the device's own thread, one packet at a time; it must not block that thread.
using MidiBytesDelivery = std::function<void(std::span<const uint8_t> packet)>;

// A host sequencer input port of its own, which other programs play to (an ALSA client and port,
// both named portName); nullptr without a host MIDI system or when the port cannot be made.
std::unique_ptr<MidiInputPort> OpenHostBytesInput(const std::string& portName, MidiBytesDelivery delivery);
// The loopback's byte input: delivers what LoopbackInjectBytes sends, from the loopback's own
// thread, in order with the short messages of LoopbackInject.
std::unique_ptr<MidiInputPort> OpenLoopbackBytesInput(MidiBytesDelivery delivery);
// The packet reaches every loopback byte input open now.
void LoopbackInjectBytes(std::span<const uint8_t> packet);

} // namespace platform
