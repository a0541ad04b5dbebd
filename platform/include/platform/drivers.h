#pragma once
// Installable drivers. Section [drivers] of SYSTEM.INI in the Windows directory installs them: each
// value a module name ("midi1=Pentorix.drv"), the keys free. Without that section the card's SysEx
// driver "Pentorix.drv" is installed; a [drivers] section without it leaves it out.
//
// A driver module exports DriverProc. Running the installed drivers sends each DRV_LOAD and then
// DRV_ENABLE (a driver that lacks the entry or answers 0 is released again and does not run);
// ending them sends DRV_DISABLE and DRV_FREE, in the reverse order of their start. A driver
// answers "loaded" only between its DRV_ENABLE and DRV_DISABLE: loading its file alone (as a
// presence test does) does not start it.
#include "platform/modules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint16_t DRV_LOAD = 1;
constexpr uint16_t DRV_ENABLE = 2;
constexpr uint16_t DRV_DISABLE = 5;
constexpr uint16_t DRV_FREE = 6;

// driverId and driver are the driver's own number and the system's handle for it; both are 0 here.
using DriverProcEntry = int32_t (*)(uint32_t driverId, uint16_t driver, uint16_t message, intptr_t param1,
                                    intptr_t param2);
inline constexpr const char* kDriverProcEntry = "DriverProc";

// The module names of section [drivers], in file order, each once (compared without case).
std::vector<std::string> InstalledDriverNames();

// The installed drivers, running from construction until destruction: what the system does from
// its start to its end. The program keeps one for its whole run.
class RunningDrivers {
public:
    explicit RunningDrivers(ModuleLoader& loader = SystemModuleLoader());
    ~RunningDrivers();
    RunningDrivers(const RunningDrivers&) = delete;
    RunningDrivers& operator=(const RunningDrivers&) = delete;

    // The module names of the drivers that started.
    std::vector<std::string> Names() const;

private:
    struct Driver {
        std::string name;
        ModuleHandle module;
        DriverProcEntry entry;
    };
    ModuleLoader& loader_;
    std::vector<Driver> running_;
};

} // namespace platform
