#pragma once
// The host's MIDI system: ALSA sequencer ports through RtMidi. The program's client and its ports are
// named "KESTRAVO". Without an ALSA sequencer (no /dev/snd/seq) the backend is simply absent.
#include "midi_ports.h"

#include <string_view>

namespace platform::midi {

bool HostAvailable();
// An empty match opens the program's own output port "KESTRAVO", which other programs connect to;
// otherwise the first host port whose name contains the match (without regard to case).
OutputOpen OpenHostOutput(std::string_view portMatch);
// The program's own input port "KESTRAVO".
InputOpen OpenHostInput(InputDelivery delivery);

} // namespace platform::midi
