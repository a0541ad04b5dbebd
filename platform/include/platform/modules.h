#pragma once
// Loadable modules with the classic handle semantics: a handle above 32 is a module, 32 or less an
// error code. "AWEMAN.DLL" maps to libaweman.so (name without extension, lower case, "lib" prefix,
// ".so"); the search order is the program's own folder, the application directory, the Windows
// directory's SYSTEM folder, the Windows directory; never the current directory.
#include <cstdint>
#include <string>

namespace platform {

using ModuleHandle = uintptr_t;
using ProcAddress = void (*)();

// LoadLibrary answers 32 or less when the load failed: the number of the error.
inline bool IsLoadedModule(ModuleHandle handle) {
    return handle > 32;
}
// A failed load's error in words, for messages: "file not found", "not a library for this computer".
std::string ModuleLoadError(ModuleHandle error);

class ModuleLoader {
public:
    virtual ~ModuleLoader() = default;
    virtual ModuleHandle LoadLibrary(const char* name) = 0;
    virtual ProcAddress GetProcAddress(ModuleHandle module, const char* entry) = 0;
    virtual void FreeLibrary(ModuleHandle module) = 0;
};

// The loader over the host's shared objects.
ModuleLoader& SystemModuleLoader();

// "AWEMAN.DLL" -> "libaweman.so".
std::string SharedObjectNameFor(const std::string& moduleName);

} // namespace platform
