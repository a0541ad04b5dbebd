// The synth exports: each forwards in one line to the core; no exception crosses the boundary.
#include "platform/port_bus.h"
#include "synth/driver_presence.h"
#include "synth/effect_registers.h"
#include "synth/effect_types.h"
#include "synth/manager_binding.h"
#include "synth/user_banks.h"
#include "talmiron.h"

namespace {
constexpr int32_t kInternalFailure = -1;

// Library start and end: bind the manager when the library is loaded, release it when unloaded.
__attribute__((constructor)) void BindAtLibraryStart() {
    try {
        talmiron::StartLibrary();
    } catch (...) {
    }
}

__attribute__((destructor)) void ReleaseAtLibraryEnd() {
    try {
        talmiron::ExitLibrary();
    } catch (...) {
    }
}
} // namespace

// 1 when the synthesizer manager is bound.
int16_t AWETESTMANAGER(void) {
    try {
        return talmiron::TestManager();
    } catch (...) {
        return 0;
    }
}

// Non-zero while the SysEx MIDI driver is loaded.
int16_t AWETESTDRIVER(void) {
    try {
        return talmiron::TestDriver();
    } catch (...) {
        return 0;
    }
}

// Library exit: releases the manager module; 1.
int16_t WEP(int16_t) {
    try {
        return talmiron::ExitLibrary();
    } catch (...) {
        return 1;
    }
}

// Total KB (high 16 bits) and free KB (low 16 bits) of sample memory.
uint32_t AWEQUERYDRAM(void) {
    try {
        return talmiron::QueryDram();
    } catch (...) {
        return 0;
    }
}

// Name of the instrument in one slot; manager result.
int32_t AWEGETUSERINSTRUMENT(int16_t bank, int16_t instrument, char* name, uint16_t capacity) {
    try {
        return talmiron::GetUserInstrument(bank, instrument, name, capacity);
    } catch (...) {
        return kInternalFailure;
    }
}

// Name of a bank; manager result.
int32_t AWEGETUSERBANK(int16_t bank, char* name, uint16_t capacity) {
    try {
        return talmiron::GetUserBank(bank, name, capacity);
    } catch (...) {
        return kInternalFailure;
    }
}

// Loads preset `source` of an SBK file into one slot; manager result.
int32_t AWELOADUSERINSTRUMENT(int16_t bank, int16_t instrument, const char* path, int16_t source) {
    try {
        return talmiron::LoadUserInstrument(bank, instrument, path, source);
    } catch (...) {
        return kInternalFailure;
    }
}

// Loads an SBK file into a user bank and records it in SBWIN.INI; manager result.
int32_t AWELOADUSERBANK(int16_t bank, const char* path) {
    try {
        return talmiron::LoadUserBank(bank, path);
    } catch (...) {
        return kInternalFailure;
    }
}

// Reloads a bank from its recorded file (bank 0: re-selects the emulation); last manager result.
int32_t AWEREFRESHBANK(int16_t bank) {
    try {
        return talmiron::RefreshBank(bank);
    } catch (...) {
        return kInternalFailure;
    }
}

// Reloads one slot from its bank's recorded file, clearing it when that fails.
int32_t AWEREFRESHINSTRUMENT(int16_t bank, int16_t instrument) {
    try {
        return talmiron::RefreshInstrument(bank, instrument);
    } catch (...) {
        return kInternalFailure;
    }
}

// Clears a user bank and its SBWIN.INI record; manager result.
int32_t AWECLEARUSERBANK(int16_t bank) {
    try {
        return talmiron::ClearUserBank(bank);
    } catch (...) {
        return kInternalFailure;
    }
}

// Selects an emulation (-1: the recorded one); manager result.
int32_t AWESETEMULATION(int16_t emulation) {
    try {
        return talmiron::SetEmulation(emulation);
    } catch (...) {
        return kInternalFailure;
    }
}

// Reverb type (low 16 bits) and chorus type (high 16 bits).
uint32_t AWEGETFX(void) {
    try {
        return talmiron::GetEffectTypes();
    } catch (...) {
        return 0;
    }
}

// Selects the reverb and chorus types; manager result.
int32_t AWESETFX(int16_t reverb, int16_t chorus) {
    try {
        return talmiron::SetEffectTypes(reverb, chorus);
    } catch (...) {
        return kInternalFailure;
    }
}

// Stores one reverb register value; the 16 bits stored.
uint16_t AWESETREVERBDATA(int16_t slot, uint32_t value) {
    try {
        return talmiron::StoreReverbValue(slot, value);
    } catch (...) {
        return 0;
    }
}

// Stores one chorus register value; the value stored.
uint32_t AWESETCHORUSDATA(int16_t slot, uint32_t value) {
    try {
        return talmiron::StoreChorusValue(slot, value);
    } catch (...) {
        return 0;
    }
}

// Writes the stored reverb registers to the chip; 0.
int16_t AWESETSPECIALREVERBFX(void) {
    try {
        return talmiron::WriteReverbRegisters(platform::SystemPortBus());
    } catch (...) {
        return 0;
    }
}

// Writes the stored chorus registers to the chip; 0.
int16_t AWESETSPECIALCHORUSFX(void) {
    try {
        return talmiron::WriteChorusRegisters(platform::SystemPortBus());
    } catch (...) {
        return 0;
    }
}
