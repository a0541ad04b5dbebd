#pragma once
// What the synthesizer holds: sample memory, bank and instrument names, loading, refreshing and
// clearing banks and slots, and the emulation. Results are manager results (0 success, 101 no
// manager); SBWIN.INI records the file of each user bank and the selected emulation.
#include <cstdint>

namespace talmiron {

// Total KB in the high 16 bits, free KB in the low 16 bits.
uint32_t QueryDram();
// What the last refused load needed (KB, rounded up, high 16 bits) and what was free for it (KB,
// low 16 bits); 0 when it was not refused for want of sample memory, or without a manager.
uint32_t QueryRefusal();
// Copy the name into `name`, at most capacity-1 characters and a zero; "" when the manager gave none.
int32_t GetUserInstrument(int16_t bank, int16_t instrument, char* name, uint16_t capacity);
int32_t GetUserBank(int16_t bank, char* name, uint16_t capacity);
int32_t LoadUserInstrument(int16_t bank, int16_t instrument, const char* path, int16_t source);
int32_t LoadUserBank(int16_t bank, const char* path);
int32_t RefreshBank(int16_t bank);
int32_t RefreshInstrument(int16_t bank, int16_t instrument);
int32_t ClearUserBank(int16_t bank);
// -1 selects the emulation recorded in SBWIN.INI.
int32_t SetEmulation(int16_t emulation);

} // namespace talmiron
