// Installable drivers: which ones SYSTEM.INI installs, and what the system sends them from its
// start to its end.
#include "platform/drivers.h"
#include "platform/profile.h"
#include "tests/platform/temp_environment.h"

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sent; // "<driver> <message>" in the order sent

// A driver entry is a plain function that carries no state, so the driver's letter and its answer
// to DRV_ENABLE are template arguments, and the messages go to a global list.
template <char Name, int32_t EnableAnswer>
int32_t Proc(uint32_t, uint16_t, uint16_t message, intptr_t, intptr_t) {
    sent.push_back(std::string(1, Name) + " " + std::to_string(message));
    return message == platform::DRV_ENABLE ? EnableAnswer : 1;
}

// Modules by name, each with its DriverProc; every load and free is recorded.
class DriverLoader final : public platform::ModuleLoader {
public:
    std::map<std::string, platform::DriverProcEntry> modules = {{"Pentorix.drv", &Proc<'P', 1>},
                                                                {"other.drv", &Proc<'O', 1>},
                                                                {"refusing.drv", &Proc<'R', 0>},
                                                                {"noentry.drv", nullptr}};
    std::vector<std::string> loaded;
    int frees = 0;

    // Handles are 100 plus the position in the sorted map, and GetProcAddress turns them back into
    // that position. The map must therefore not change while modules are loaded. The 2 for an
    // unknown name is an error code, as Windows reports failed loads with values below 32.
    platform::ModuleHandle LoadLibrary(const char* name) override {
        const auto found = modules.find(name);
        if (found == modules.end()) {
            return 2;
        }
        loaded.push_back(name);
        return static_cast<platform::ModuleHandle>(100 + std::distance(modules.begin(), found));
    }
    platform::ProcAddress GetProcAddress(platform::ModuleHandle module, const char* entry) override {
        if (std::string(entry) != platform::kDriverProcEntry) {
            return nullptr;
        }
        auto found = modules.begin();
        std::advance(found, module - 100);
        return reinterpret_cast<platform::ProcAddress>(found->second);
    }
    void FreeLibrary(platform::ModuleHandle) override { ++frees; }
};

class Drivers : public TempEnvironment {
protected:
    void SetUp() override {
        TempEnvironment::SetUp();
        // The list is global, so the messages of the previous test would otherwise still be in it.
        sent.clear();
    }
    void WriteSystemIni(const std::string& text) { WriteFile("WINDOWS/SYSTEM.INI", text); }
    DriverLoader loader;
};

TEST_F(Drivers, WithoutADriversSectionTheCardsSysExDriverRunsFromStartToEnd) {
    WriteSystemIni("[MIDI]\r\nMapper=card\r\n");
    EXPECT_EQ(platform::InstalledDriverNames(), std::vector<std::string>{"Pentorix.drv"});
    {
        platform::RunningDrivers drivers(loader);
        EXPECT_EQ(drivers.Names(), std::vector<std::string>{"Pentorix.drv"});
        // Messages 1 and 2 are DRV_LOAD and DRV_ENABLE. The destructor at the end of the block
        // sends 5 and 6, DRV_DISABLE and DRV_FREE, and then the module is released.
        EXPECT_EQ(sent, (std::vector<std::string>{"P 1", "P 2"}));
        EXPECT_EQ(loader.frees, 0) << "kept loaded while it runs";
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"P 1", "P 2", "P 5", "P 6"}));
    EXPECT_EQ(loader.frees, 1);
}

TEST_F(Drivers, TheDriversSectionSaysWhichRunAndTheyEndInReverseOrder) {
    // OTHER.DRV names the same driver as other.drv in another case and is not started twice. The
    // empty wave entry is skipped.
    WriteSystemIni("[drivers]\r\nmidi=other.drv\r\nmidi1=Pentorix.drv\r\nmidi2=OTHER.DRV\r\nwave=\r\n");
    EXPECT_EQ(platform::InstalledDriverNames(), (std::vector<std::string>{"other.drv", "Pentorix.drv"}));
    {
        platform::RunningDrivers drivers(loader);
        EXPECT_EQ(drivers.Names(), (std::vector<std::string>{"other.drv", "Pentorix.drv"}));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"O 1", "O 2", "P 1", "P 2", "P 5", "P 6", "O 5", "O 6"}));
}

TEST_F(Drivers, ADriversSectionWithoutTheSysExDriverLeavesItOut) {
    // The section name is matched without regard to case. Because the section exists, the default
    // driver is not added.
    WriteSystemIni("[Drivers]\r\nmidi=other.drv\r\n");
    platform::RunningDrivers drivers(loader);
    EXPECT_EQ(drivers.Names(), std::vector<std::string>{"other.drv"});
    EXPECT_EQ(loader.loaded, std::vector<std::string>{"other.drv"});
}

TEST_F(Drivers, DriversThatAreMissingLackTheEntryOrRefuseToStartAreReleasedAndDoNotRun) {
    WriteSystemIni("[drivers]\r\na=missing.drv\r\nb=noentry.drv\r\nc=refusing.drv\r\n");
    {
        platform::RunningDrivers drivers(loader);
        EXPECT_TRUE(drivers.Names().empty());
        // The missing driver never gave a handle, so there is nothing to free for it.
        EXPECT_EQ(loader.frees, 2) << "the one without the entry and the one that refused";
    }
    // The refusing driver answers 0 to DRV_ENABLE and goes straight to DRV_FREE. It gets no
    // DRV_DISABLE, since it was never enabled.
    EXPECT_EQ(sent, (std::vector<std::string>{"R 1", "R 2", "R 6"}));
    // Still 2 after the destructor: modules released during the start are not freed a second time.
    EXPECT_EQ(loader.frees, 2);
}

} // namespace
