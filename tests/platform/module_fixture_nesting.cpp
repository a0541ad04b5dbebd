// A module for the loader tests that loads another module through the system's loader when it is
// loaded and frees it when it goes, as TALMIRON does with the manager.
#include "platform/modules.h"

namespace {

platform::ModuleHandle inner = 0;

__attribute__((constructor)) void LoadInner() {
    inner = platform::SystemModuleLoader().LoadLibrary("TESTMOD.DLL");
}

__attribute__((destructor)) void FreeInner() {
    platform::SystemModuleLoader().FreeLibrary(inner);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int NestingModuleInner() {
    return inner > 32 ? 1 : 0;
}
