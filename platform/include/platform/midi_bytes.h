#pragma once
// MIDI inputs that hand over every byte that arrives, System Exclusive messages included, in the
// packets the device delivers: a packet may hold a part of a message or several messages. The
// short-message inputs of midi.h never see these packets.
#include "platform/midi_targets.h"
#include "platform/midi_transports.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Called from the device's own thread, one packet at a time; it must not block that thread.
using MidiBytesDelivery = std::function<void(std::span<const uint8_t> packet)>;

// A host input port of its own, which other programs play to: an ALSA sequencer client and port, and
// a JACK client and MIDI port, each named portName, on the transports asked for that are there now
// (the ALSA sequencer where the host has one, JACK where a server answers; a JACK port then follows
// its server when it stops and comes back). Packets of both arrive one at a time. nullptr when
// none of them could be made.
std::unique_ptr<MidiInputPort> OpenHostBytesInput(const std::string& portName, MidiBytesDelivery delivery,
                                                  MidiTransports transports = {});
// The loopback's byte input: delivers what LoopbackInjectBytes sends, from the loopback's own
// thread, in order with the short messages of LoopbackInject.
std::unique_ptr<MidiInputPort> OpenLoopbackBytesInput(MidiBytesDelivery delivery);
// The packet reaches every loopback byte input open now.
void LoopbackInjectBytes(std::span<const uint8_t> packet);

} // namespace platform
