#pragma once
// The host's MIDI system: ALSA sequencer ports through RtMidi. The program's client and its ports are
// named "KESTRAVO". Without an ALSA sequencer (no /dev/snd/seq) the backend is simply absent.
#include "platform/midi/midi_ports.h"
#include "platform/midi_bytes.h"

#include <string>
#include <string_view>

namespace platform::midi {

bool HostAvailable();
// An empty match opens the program's own output port "KESTRAVO", which other programs connect to;
// otherwise the first host port whose name contains the match (without regard to case).
OutputOpen OpenHostOutput(std::string_view portMatch);
// The program's own input port "KESTRAVO".
InputOpen OpenHostInput(InputDelivery delivery);
// An input port of a component's own (an ALSA client and port, both named `name`), handing each
// message on as a packet; System Exclusive messages only when asked for. nullptr without a host MIDI
// system or when the port cannot be made.
std::unique_ptr<InputPort> OpenOwnHostInput(const std::string& name, MidiBytesDelivery delivery,
                                            bool systemExclusive);

} // namespace platform::midi
