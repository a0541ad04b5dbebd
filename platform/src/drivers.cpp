/*
 * Finds the driver names in SYSTEM.INI and keeps those drivers running for the lifetime of a
 * RunningDrivers object. The constructor takes each one through loading, DRV_LOAD and DRV_ENABLE,
 * and a driver that fails a step is undone and skipped without stopping the others. The destructor
 * takes the ones that started through the opposite steps.
 */
#include "platform/drivers.h"

#include "platform/profile.h"
#include "platform/src/ascii_case.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr const char* kSystemIni = "SYSTEM.INI";
constexpr const char* kSection = "drivers";
constexpr const char* kCardSysExDriver = "Pentorix.drv";
// Section and key lists of the profile layer: names one after another, each ending in a zero.
constexpr uint32_t kListSize = 16384;

// LoadLibrary reports failure as a small number instead of a module handle, so values up to 32
// must not be freed or searched for an entry point.
constexpr ModuleHandle kLastLoadError = 32;

// For "ab" and "c", start moves from 0 to 3 to 5. An empty name ends the list early, and the
// zero-filled buffer makes sure the last name is terminated.
std::vector<std::string> ZeroSeparated(const std::vector<char>& list, uint32_t length) {
    std::vector<std::string> names;
    for (uint32_t start = 0; start < length;) {
        const std::string name(&list[start]);
        if (name.empty()) {
            break;
        }
        names.push_back(name);
        start += static_cast<uint32_t>(name.size()) + 1;
    }
    return names;
}

std::vector<std::string> ProfileList(const char* section) {
    std::vector<char> list(kListSize, '\0');
    const uint32_t length = GetPrivateProfileString(section, nullptr, "", list.data(), kListSize, kSystemIni);
    return ZeroSeparated(list, length);
}

// Separates a missing section, which yields the default driver, from an empty one, which yields no
// drivers.
bool HasDriversSection() {
    const auto sections = ProfileList(nullptr);
    return std::any_of(sections.begin(), sections.end(),
                       [](const std::string& name) { return detail::EqualsNoCase(name, kSection); });
}

} // namespace

std::vector<std::string> InstalledDriverNames() {
    if (!HasDriversSection()) {
        return {kCardSysExDriver};
    }
    std::vector<std::string> names;
    for (const std::string& key : ProfileList(kSection)) {
        char value[512] = {};
        GetPrivateProfileString(kSection, key.c_str(), "", value, sizeof value, kSystemIni);
        const std::string name(value);
        // Two keys may name the same driver; the first spelling is kept, so that it is not started
        // twice.
        const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
            return detail::EqualsNoCase(other, name);
        });
        if (!name.empty() && !listed) {
            names.push_back(name);
        }
    }
    return names;
}

RunningDrivers::RunningDrivers(ModuleLoader& loader) : loader_(loader) {
    for (const std::string& name : InstalledDriverNames()) {
        const ModuleHandle module = loader_.LoadLibrary(name.c_str());
        if (module <= kLastLoadError) {
            continue;
        }
        const auto entry =
            reinterpret_cast<DriverProcEntry>(loader_.GetProcAddress(module, kDriverProcEntry));
        // A driver that refused DRV_LOAD gets no DRV_FREE; only its module is released.
        if (entry == nullptr || entry(0, 0, DRV_LOAD, 0, 0) == 0) {
            loader_.FreeLibrary(module);
            continue;
        }
        if (entry(0, 0, DRV_ENABLE, 0, 0) == 0) {
            // DRV_LOAD succeeded here, so it is balanced with DRV_FREE while the module's code is
            // still loaded.
            entry(0, 0, DRV_FREE, 0, 0);
            loader_.FreeLibrary(module);
            continue;
        }
        running_.push_back({name, module, entry});
    }
}

RunningDrivers::~RunningDrivers() {
    // Last started, first stopped, so a driver can still rely on those started before it.
    for (auto driver = running_.rbegin(); driver != running_.rend(); ++driver) {
        driver->entry(0, 0, DRV_DISABLE, 0, 0);
        driver->entry(0, 0, DRV_FREE, 0, 0);
        loader_.FreeLibrary(driver->module);
    }
}

std::vector<std::string> RunningDrivers::Names() const {
    std::vector<std::string> names;
    for (const Driver& driver : running_) {
        names.push_back(driver.name);
    }
    return names;
}

} // namespace platform
