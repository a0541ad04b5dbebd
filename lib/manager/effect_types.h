#pragma once
// The manager's predefined reverb and chorus types, recorded in SBWIN.INI and announced to the
// registered window.
#include "contracts/window_messages.h"

#include <cstdint>

namespace talmiron {

inline constexpr uint16_t kNotifyMessage = contracts::messages::kNotify;

// Reverb type in the low 16 bits, chorus type in the high 16 bits; 0 without a manager.
uint32_t GetEffectTypes();
// The manager's result; SBWIN.INI is written and the window told whatever it is.
int32_t SetEffectTypes(int16_t reverb, int16_t chorus);

} // namespace talmiron
