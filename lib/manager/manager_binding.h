#pragma once
// The binding to the synthesizer manager module and the one routine through which every synthesizer
// request passes. The module loader is settable so tests can hand in a scripted one.
#include "platform/modules.h"

#include <cstdint>

namespace talmiron {

// nullptr restores the loader over the host's shared objects.
void SetModuleLoader(platform::ModuleLoader* loader);
platform::ModuleLoader& CurrentModuleLoader();

// Library start: resets the library-wide state and binds the manager. Always 1.
int16_t StartLibrary();
// Library exit: releases the manager module. Always 1; the binding is gone afterwards.
int16_t ExitLibrary();

// 1 while a manager entry is bound, else 0.
int16_t TestManager();

// TALMIRON's request codes.
enum RequestCode : uint16_t {
    kSetEffectsRequest = 202,
    kSetEmulationRequest = 203,
    kLoadBankRequest = 204,
    kClearBankRequest = 205,
    kLoadInstrumentRequest = 206,
    kClearInstrumentRequest = 207,
    kGetEffectsRequest = 304,
    kQueryBankZeroRequest = 305,
    kQueryUserBankRequest = 306,
    kQueryInstrumentRequest = 307,
    kQueryDramRequest = 308,
    kQueryRefusalRequest = 309,
};

// Manager results: 0 success, this one for a missing manager or a refused connection.
inline constexpr int32_t kNoManager = 101;

// Connect, send the translated request, close. The request's own result, or kNoManager.
int32_t ManagerRequest(uint16_t code, intptr_t param1, intptr_t param2);

} // namespace talmiron
