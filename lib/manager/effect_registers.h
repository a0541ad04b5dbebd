#pragma once
// The EMU8000 effect registers: the stored reverb and chorus values and the sequences that write
// them to the chip through the port bus.
#include "platform/port_bus.h"

#include <cstdint>

namespace talmiron {

inline constexpr int kReverbSlots = 28;
inline constexpr int kChorusSlots = 7;
inline constexpr uint16_t kEmu8000Base = 0x620;

// Back to the values the chip starts with.
void ResetEffectRegisters();

// Store without touching the chip. A slot outside the table stores nothing and returns 0.
uint16_t StoreReverbValue(int16_t slot, uint32_t value);
uint32_t StoreChorusValue(int16_t slot, uint32_t value);
uint16_t ReverbValue(int slot);
uint32_t ChorusValue(int slot);

// Write every stored slot to the chip, the MIDI output held open around the writes. Always 0.
int16_t WriteReverbRegisters(platform::PortBus& bus);
int16_t WriteChorusRegisters(platform::PortBus& bus);

} // namespace talmiron
