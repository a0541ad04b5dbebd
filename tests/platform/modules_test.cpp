#include "platform/modules.h"
#include "tests/platform/temp_environment.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ModuleHandle;
using platform::SystemModuleLoader;

namespace {

TEST(ModuleNames, MapToSharedObjects) {
    const struct {
        const char* module;
        const char* file;
    } cases[] = {
        {"AWEMAN.DLL", "libaweman.so"},
        {"Pentorix.drv", "libpentorix.so"},
        {"C:\\WINDOWS\\SYSTEM\\AWEMAN.DLL", "libaweman.so"},
        {"NOEXT", "libnoext.so"},
        {"libready.so", "libready.so"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SharedObjectNameFor(c.module), c.file) << c.module;
    }
}

class Modules : public TempEnvironment {
protected:
    void Place(const fs::path& folder, const char* source = TEST_MODULE_FILE) {
        fs::create_directories(folder);
        fs::copy_file(source, folder / "libtestmod.so", fs::copy_options::overwrite_existing);
    }
    void PlaceBroken(const fs::path& folder, const std::string& bytes) {
        fs::create_directories(folder);
        std::ofstream(folder / "libtestmod.so", std::ios::binary) << bytes;
    }
    static int Answer(ModuleHandle module) {
        const auto entry = SystemModuleLoader().GetProcAddress(module, "TestModuleAnswer");
        return entry == nullptr ? -1 : reinterpret_cast<int (*)()>(entry)();
    }
};

TEST_F(Modules, LoadsFromTheApplicationDirectoryWithAHandleAbove32) {
    Place(app);
    auto& loader = SystemModuleLoader();
    const ModuleHandle module = loader.LoadLibrary("TESTMOD.DLL");
    ASSERT_GT(module, 32u);
    EXPECT_EQ(Answer(module), 42);
    EXPECT_EQ(loader.GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(loader.GetProcAddress(module, nullptr), nullptr);
    loader.FreeLibrary(module);
}

TEST_F(Modules, SearchesApplicationThenSystemThenWindowsFolder) {
    auto& loader = SystemModuleLoader();
    const std::string broken = "not a module";
    PlaceBroken(app, broken);
    Place(windows / "system"); // the SYSTEM folder is found without case
    EXPECT_EQ(loader.LoadLibrary("testmod.dll"), 11u) << "the application directory comes first";

    fs::remove(app / "libtestmod.so");
    PlaceBroken(windows, broken);
    const ModuleHandle fromSystem = loader.LoadLibrary("TESTMOD.DLL");
    EXPECT_GT(fromSystem, 32u) << "SYSTEM comes before the Windows directory";
    loader.FreeLibrary(fromSystem);

    fs::remove_all(windows / "system");
    EXPECT_EQ(loader.LoadLibrary("TESTMOD.DLL"), 11u);
    Place(windows);
    const ModuleHandle fromWindows = loader.LoadLibrary("TESTMOD.DLL");
    EXPECT_GT(fromWindows, 32u);
    loader.FreeLibrary(fromWindows);
}

TEST_F(Modules, NeverLoadsFromTheCurrentDirectory) {
    const fs::path elsewhere = MakeFolder("cwd");
    Place(elsewhere);
    const fs::path previous = fs::current_path();
    fs::current_path(elsewhere);
    const ModuleHandle result = SystemModuleLoader().LoadLibrary("TESTMOD.DLL");
    fs::current_path(previous);
    EXPECT_EQ(result, 2u);
}

TEST_F(Modules, ErrorCodesStayAt32OrBelow) {
    auto& loader = SystemModuleLoader();
    EXPECT_EQ(loader.LoadLibrary("MISSING.DLL"), 2u);
    EXPECT_EQ(loader.LoadLibrary(""), 2u);
    EXPECT_EQ(loader.LoadLibrary(nullptr), 2u);
    EXPECT_EQ(loader.LoadLibrary("C:\\NOWHERE\\TESTMOD.DLL"), 3u);
    PlaceBroken(app, std::string("\x7f"
                                 "ELF",
                                 4) +
                         "truncated");
    EXPECT_EQ(loader.LoadLibrary("TESTMOD.DLL"), 11u);
    Place(app, UNRESOLVED_MODULE_FILE);
    EXPECT_EQ(loader.LoadLibrary("TESTMOD.DLL"), 31u);
}

TEST_F(Modules, ANameWithAPathIsADosPath) {
    Place(home / "Card");
    auto& loader = SystemModuleLoader();
    const ModuleHandle module = loader.LoadLibrary("C:\\CARD\\TESTMOD.DLL");
    ASSERT_GT(module, 32u);
    EXPECT_EQ(Answer(module), 42);
    loader.FreeLibrary(module);
    EXPECT_EQ(loader.LoadLibrary("C:\\TESTMOD.DLL"), 2u);
}

TEST_F(Modules, RepeatedLoadsAreCounted) {
    Place(app);
    auto& loader = SystemModuleLoader();
    const ModuleHandle first = loader.LoadLibrary("TESTMOD.DLL");
    const ModuleHandle second = loader.LoadLibrary("TESTMOD.DLL");
    ASSERT_GT(first, 32u);
    EXPECT_EQ(first, second);
    loader.FreeLibrary(first);
    EXPECT_EQ(Answer(second), 42) << "still loaded once more";
    loader.FreeLibrary(second);
    EXPECT_EQ(Answer(second), -1) << "a freed handle is no module";
    loader.FreeLibrary(second); // ignored
    loader.FreeLibrary(12345);  // ignored
    EXPECT_EQ(loader.GetProcAddress(12345, "TestModuleAnswer"), nullptr);
}

TEST_F(Modules, AModuleMayLoadAndFreeModulesAtItsOwnStartAndEnd) {
    Place(app);
    fs::copy_file(NESTING_MODULE_FILE, app / "libnesting.so");
    auto& loader = SystemModuleLoader();
    const ModuleHandle nesting = loader.LoadLibrary("NESTING.DLL");
    ASSERT_GT(nesting, 32u);
    const auto inner = loader.GetProcAddress(nesting, "NestingModuleInner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(inner)(), 1);
    loader.FreeLibrary(nesting); // its end frees the inner module through the same loader
    const ModuleHandle again = loader.LoadLibrary("TESTMOD.DLL");
    EXPECT_GT(again, 32u);
    loader.FreeLibrary(again);
}

} // namespace
