#pragma once
// The named MIDI targets behind the device numbers, and the mapper's choice among them.
#include "platform/midi/midi_ports.h"

#include <string>
#include <vector>

namespace platform::midi {

// Output targets in device order: the registered ones, "loopback", "log", then "host" when the host
// has MIDI.
std::vector<std::string> OutputTargets();
// Input targets in device order: the configured input first, then the registered ones, "loopback"
// and "host".
std::vector<std::string> InputTargets();
// The target of a device number, "" when there is none.
std::string TargetOf(const std::vector<std::string>& targets, int device);
// The mapper's target from SYSTEM.INI, lower case ("card" when not set).
std::string MapperTarget();

OutputOpen OpenOutputTarget(const std::string& target);
InputOpen OpenInputTarget(const std::string& target, InputDelivery delivery);

} // namespace platform::midi
