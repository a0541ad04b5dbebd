#pragma once
// The MIDI output held open through the mapper while the effect registers are written.
#include <cstdint>
#include <optional>

namespace talmiron {

// The handle of the mapper's output, or nothing when it does not open.
std::optional<uint16_t> OpenEffectsMidiOutput();
void CloseEffectsMidiOutput(uint16_t handle);

} // namespace talmiron
