/*
 * Loads the manager module at library start, keeps its entry point and sends each request through
 * a connection of its own. StartLibrary must run before ManagerRequest can reach a manager; until
 * then, and again after ExitLibrary, requests answer kNoManager. The loader is looked up on each
 * use, so an override has to be set before StartLibrary and stay in place until ExitLibrary has
 * released the module.
 */
#include "lib/manager/manager_binding.h"

#include "lib/manager/effect_registers.h"
#include "lib/manager/protocol/manager_protocol.h"
#include "lib/manager/registered_window.h"

namespace talmiron {

namespace {
using manager_protocol::ManagerEntry;

struct ManagerBinding {
    platform::ModuleHandle module = 0;
    ManagerEntry entry = nullptr;
};

// Both members are empty or the module is set; the entry can still be null when the module loaded
// but lacks the export.
ManagerBinding binding;
platform::ModuleLoader* loaderOverride = nullptr;

// Translates library request codes into protocol messages, for example 202 into 905.
uint16_t MessageFor(uint16_t code) {
    switch (code) {
    case kSetEffectsRequest:
        return manager_protocol::kSetEffects;
    case kSetEmulationRequest:
        return manager_protocol::kSetEmulation;
    case kLoadBankRequest:
        return manager_protocol::kLoadBank;
    case kClearBankRequest:
        return manager_protocol::kClearBank;
    case kLoadInstrumentRequest:
        return manager_protocol::kLoadInstrument;
    case kClearInstrumentRequest:
        return manager_protocol::kClearInstrument;
    case kGetEffectsRequest:
        return manager_protocol::kGetEffects;
    case kQueryBankZeroRequest:
        return manager_protocol::kQueryBankZero;
    case kQueryUserBankRequest:
        return manager_protocol::kQueryUserBank;
    case kQueryInstrumentRequest:
        return manager_protocol::kQueryInstrument;
    default:
        return code; // 308, 309 and unknown codes pass on unchanged
    }
}
} // namespace

void SetModuleLoader(platform::ModuleLoader* loader) {
    loaderOverride = loader;
}

platform::ModuleLoader& CurrentModuleLoader() {
    return loaderOverride != nullptr ? *loaderOverride : platform::SystemModuleLoader();
}

int16_t StartLibrary() {
    SetRegisteredWindow(0);
    ResetEffectRegisters();
    binding = {};
    platform::ModuleLoader& loader = CurrentModuleLoader();
    binding.module = loader.LoadLibrary(manager_protocol::kModuleName);
    // A failed load leaves the entry null, which is what TestManager and ManagerRequest check, so
    // the start still succeeds without a manager.
    if (platform::IsLoadedModule(binding.module)) {
        binding.entry = reinterpret_cast<ManagerEntry>(
            loader.GetProcAddress(binding.module, manager_protocol::kEntryName));
    }
    return 1;
}

int16_t ExitLibrary() {
    if (platform::IsLoadedModule(binding.module)) {
        CurrentModuleLoader().FreeLibrary(binding.module);
    }
    // The entry lies in the released module: forget it, so a late request answers "no manager"
    // instead of calling into freed code.
    binding = {};
    return 1;
}

int16_t TestManager() {
    return binding.entry != nullptr ? 1 : 0;
}

int32_t ManagerRequest(uint16_t code, intptr_t param1, intptr_t param2) {
    if (binding.entry == nullptr) {
        return kNoManager;
    }
    // Receives the handle from the connect call, which itself is sent with connection 0.
    uint32_t connection = 0;
    if (binding.entry(0, manager_protocol::kConnect, reinterpret_cast<intptr_t>(&connection), 0) != 0) {
        return kNoManager;
    }
    // The result is kept before closing, so the outcome of the close never hides that of the
    // request.
    const int32_t result = binding.entry(connection, MessageFor(code), param1, param2);
    binding.entry(connection, manager_protocol::kClose, 0, 0);
    return result;
}

} // namespace talmiron
