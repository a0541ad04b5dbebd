// The makers' SysEx MIDI driver, as the system runs it: DriverProc starts it when the system enables
// it (platform/drivers.h: SYSTEM.INI installs it) and stops it when the system disables it.
// IsDriverLoaded, which TALMIRON asks, answers 1 while it runs.
#include "card/pentorix/running_driver.h"
#include "platform/drivers.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace {

std::mutex mutex;
std::unique_ptr<pentorix::RunningDriver> running;

int32_t Enable() {
    std::lock_guard lock(mutex);
    if (running == nullptr) {
        running = pentorix::RunningDriver::Start(platform::SystemModuleLoader());
    }
    return running != nullptr ? 1 : 0;
}

void Disable() {
    std::unique_ptr<pentorix::RunningDriver> stopping;
    {
        std::lock_guard lock(mutex);
        stopping.swap(running);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t DriverProc(uint32_t, uint16_t, uint16_t message,
                                                                     intptr_t, intptr_t) {
    switch (message) {
    case platform::DRV_LOAD:
    case platform::DRV_FREE:
        return 1;
    case platform::DRV_ENABLE:
        return Enable();
    case platform::DRV_DISABLE:
        Disable();
        return 1;
    default:
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int16_t IsDriverLoaded() {
    std::lock_guard lock(mutex);
    return running != nullptr ? 1 : 0;
}
