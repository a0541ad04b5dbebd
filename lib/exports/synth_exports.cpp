// The synth exports: each forwards in one line to the core; no exception crosses the boundary.
#include "lib/exports/boundary.h"
#include "lib/exports/talmiron.h"
#include "lib/manager/driver_presence.h"
#include "lib/manager/effect_registers.h"
#include "lib/manager/effect_types.h"
#include "lib/manager/manager_binding.h"
#include "lib/manager/user_banks.h"
#include "platform/port_bus.h"

namespace {
constexpr int32_t kInternalFailure = -1;

// Library start and end: bind the manager when the library is loaded, release it when unloaded.
__attribute__((constructor)) void BindAtLibraryStart() {
    talmiron::Guarded([] { talmiron::StartLibrary(); });
}

__attribute__((destructor)) void ReleaseAtLibraryEnd() {
    talmiron::Guarded([] { talmiron::ExitLibrary(); });
}
} // namespace

// 1 when the synthesizer manager is bound.
int16_t AWETESTMANAGER(void) {
    return talmiron::Guarded<int16_t>(0, [&] { return talmiron::TestManager(); });
}

// Non-zero while the SysEx MIDI driver is loaded.
int16_t AWETESTDRIVER(void) {
    return talmiron::Guarded<int16_t>(0, [&] { return talmiron::TestDriver(); });
}

// Library exit: releases the manager module; 1.
int16_t WEP(int16_t) {
    return talmiron::Guarded<int16_t>(1, [&] { return talmiron::ExitLibrary(); });
}

// Total KB (high 16 bits) and free KB (low 16 bits) of sample memory.
uint32_t AWEQUERYDRAM(void) {
    return talmiron::Guarded<uint32_t>(0, [&] { return talmiron::QueryDram(); });
}

// Needed KB (high 16 bits) and free KB (low 16 bits) of the last load refused for memory; 0 else.
uint32_t AWEQUERYREFUSAL(void) {
    return talmiron::Guarded<uint32_t>(0, [&] { return talmiron::QueryRefusal(); });
}

// Name of the instrument in one slot; manager result.
int32_t AWEGETUSERINSTRUMENT(int16_t bank, int16_t instrument, char* name, uint16_t capacity) {
    return talmiron::Guarded<int32_t>(
        kInternalFailure, [&] { return talmiron::GetUserInstrument(bank, instrument, name, capacity); });
}

// Name of a bank; manager result.
int32_t AWEGETUSERBANK(int16_t bank, char* name, uint16_t capacity) {
    return talmiron::Guarded<int32_t>(kInternalFailure,
                                      [&] { return talmiron::GetUserBank(bank, name, capacity); });
}

// Loads preset `source` of an SBK file into one slot; manager result.
int32_t AWELOADUSERINSTRUMENT(int16_t bank, int16_t instrument, const char* path, int16_t source) {
    return talmiron::Guarded<int32_t>(
        kInternalFailure, [&] { return talmiron::LoadUserInstrument(bank, instrument, path, source); });
}

// Loads an SBK file into a user bank and records it in SBWIN.INI; manager result.
int32_t AWELOADUSERBANK(int16_t bank, const char* path) {
    return talmiron::Guarded<int32_t>(kInternalFailure, [&] { return talmiron::LoadUserBank(bank, path); });
}

// Reloads a bank from its recorded file (bank 0: re-selects the emulation); last manager result.
int32_t AWEREFRESHBANK(int16_t bank) {
    return talmiron::Guarded<int32_t>(kInternalFailure, [&] { return talmiron::RefreshBank(bank); });
}

// Reloads one slot from its bank's recorded file, clearing it when that fails.
int32_t AWEREFRESHINSTRUMENT(int16_t bank, int16_t instrument) {
    return talmiron::Guarded<int32_t>(kInternalFailure,
                                      [&] { return talmiron::RefreshInstrument(bank, instrument); });
}

// Clears a user bank and its SBWIN.INI record; manager result.
int32_t AWECLEARUSERBANK(int16_t bank) {
    return talmiron::Guarded<int32_t>(kInternalFailure, [&] { return talmiron::ClearUserBank(bank); });
}

// Selects an emulation (-1: the recorded one); manager result.
int32_t AWESETEMULATION(int16_t emulation) {
    return talmiron::Guarded<int32_t>(kInternalFailure, [&] { return talmiron::SetEmulation(emulation); });
}

// Reverb type (low 16 bits) and chorus type (high 16 bits).
uint32_t AWEGETFX(void) {
    return talmiron::Guarded<uint32_t>(0, [&] { return talmiron::GetEffectTypes(); });
}

// Selects the reverb and chorus types; manager result.
int32_t AWESETFX(int16_t reverb, int16_t chorus) {
    return talmiron::Guarded<int32_t>(kInternalFailure,
                                      [&] { return talmiron::SetEffectTypes(reverb, chorus); });
}

// Stores one reverb register value; the 16 bits stored.
uint16_t AWESETREVERBDATA(int16_t slot, uint32_t value) {
    return talmiron::Guarded<uint16_t>(0, [&] { return talmiron::StoreReverbValue(slot, value); });
}

// Stores one chorus register value; the value stored.
uint32_t AWESETCHORUSDATA(int16_t slot, uint32_t value) {
    return talmiron::Guarded<uint32_t>(0, [&] { return talmiron::StoreChorusValue(slot, value); });
}

// Writes the stored reverb registers to the chip; 0.
int16_t AWESETSPECIALREVERBFX(void) {
    return talmiron::Guarded<int16_t>(
        0, [&] { return talmiron::WriteReverbRegisters(platform::SystemPortBus()); });
}

// Writes the stored chorus registers to the chip; 0.
int16_t AWESETSPECIALCHORUSFX(void) {
    return talmiron::Guarded<int16_t>(
        0, [&] { return talmiron::WriteChorusRegisters(platform::SystemPortBus()); });
}
