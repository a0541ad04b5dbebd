/*
 * Loads the driver module just long enough to call its exported check and passes that answer on
 * unchanged; a failed load or a missing entry gives 0.
 */
#include "lib/manager/driver_presence.h"

#include "lib/manager/manager_binding.h"

namespace talmiron {

namespace {
constexpr const char* kDriverFile = "Pentorix.drv";
constexpr const char* kDriverEntry = "IsDriverLoaded";
using DriverEntry = int16_t (*)();
} // namespace

int16_t TestDriver() {
    platform::ModuleLoader& loader = CurrentModuleLoader();
    const platform::ModuleHandle driver = loader.LoadLibrary(kDriverFile);
    if (!platform::IsLoadedModule(driver)) {
        return 0;
    }
    int16_t result = 0;
    if (auto entry = reinterpret_cast<DriverEntry>(loader.GetProcAddress(driver, kDriverEntry))) {
        result = entry();
    }
    // Balances the successful load, whether or not the entry was found.
    loader.FreeLibrary(driver);
    return result;
}

} // namespace talmiron
