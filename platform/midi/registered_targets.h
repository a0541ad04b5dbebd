#pragma once
// The targets components registered (platform/midi_targets.h), as the device tables see them.
#include "platform/midi/midi_ports.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::midi {

// Names in the order registered.
std::vector<std::string> RegisteredOutputs();
std::vector<std::string> RegisteredInputs();
// nullopt when no component registered that name.
std::optional<OutputOpen> OpenRegisteredOutput(const std::string& name);
std::optional<InputOpen> OpenRegisteredInput(const std::string& name, InputDelivery delivery);

} // namespace platform::midi
