// libtalmiron.so as a program loads it: copied into an application folder with or without the card
// library next to it, loaded in a fresh process, driven through its exports only.
#include "platform/drivers.h"
#include "platform/port_bus.h"
#include "platform/profile.h"
#include "tests/lib/manager/loaded_talmiron.h"
#include "tests/lib/manager/talmiron_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/staged_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace synthtest {
namespace {

namespace fs = std::filesystem;

// Reads at most 50 bytes, the size of the name buffers here, so a name that fills its buffer
// without a terminator is not read past the end.
std::string Text(const char* buffer) {
    return std::string(buffer, strnlen(buffer, 50));
}

// Runs in the child process of EXPECT_EXIT and leaves through ChildChecks::Exit, so a failed
// expectation reaches the parent as exit code 1. Expectations do not stop the run; only a library
// that fails to load ends it early. The order of the calls matters, since the memory counts depend
// on the loads made before them.
void RoundTripWithTheCard() {
    TemporaryHome home; // C: is its root
    ChildChecks check;
    fs::create_directories(home.Root() / "SOUNDS");
    // 100 KB of samples in the bank: 51184 words of piano and the 16 guard words after it.
    testsupport::SbkBuilder()
        .SetInfo("INAM", "Concert Pianos")
        .AddPreset("Grand Piano", 0, 0, 51184)
        .WriteTo(home.Root() / "SOUNDS" / "PIANO.SBK");
    // With its guard words this preset takes 1100016 words, or 2200032 bytes. That is a little
    // over 2148 KB, reported as 2149, and more than the card's 2048 KB even when empty.
    testsupport::SbkBuilder().AddPreset("Choir", 52, 0, 1100000).WriteTo(home.Root() / "SOUNDS" / "CHOIR.SBK");
    const fs::path library = ApplicationFolder(home, true) / "libtalmiron.so";
    {
        // The inner block closes this handle before the library is opened again below; while it
        // stayed open, dlopen would return the same loaded library instead of a new start.
        LoadedTalmiron talmiron(library);
        if (!talmiron.Loaded()) {
            check.Expect(false, std::string("dlopen: ") + dlerror());
            check.Exit();
        }
        // dlsym knows names only, so each signature written here must match the export's own. The
        // pointers are valid until the block ends and the library is closed.
        auto* testManager = talmiron.Get<int16_t()>("AWETESTMANAGER");
        auto* testDriver = talmiron.Get<int16_t()>("AWETESTDRIVER");
        auto* loadBank = talmiron.Get<int32_t(int16_t, const char*)>("AWELOADUSERBANK");
        auto* loadInstrument =
            talmiron.Get<int32_t(int16_t, int16_t, const char*, int16_t)>("AWELOADUSERINSTRUMENT");
        auto* bankName = talmiron.Get<int32_t(int16_t, char*, uint16_t)>("AWEGETUSERBANK");
        auto* instrumentName =
            talmiron.Get<int32_t(int16_t, int16_t, char*, uint16_t)>("AWEGETUSERINSTRUMENT");
        auto* queryDram = talmiron.Get<uint32_t()>("AWEQUERYDRAM");
        auto* writeReverb = talmiron.Get<int16_t()>("AWESETSPECIALREVERBFX");

        check.Expect(testManager() == 1, "AWETESTMANAGER answers 1");
        check.Expect(testDriver() == 0, "AWETESTDRIVER: the driver's file alone is not a running driver");
        // The input setting has to be in SYSTEM.INI before RunningDrivers starts the driver.
        platform::WritePrivateProfileString("Pentorix.drv", "Input", "loopback", "SYSTEM.INI");
        {
            // The driver runs as long as this object lives, so the same query answers 1 inside the
            // block and 0 right after it.
            const platform::RunningDrivers drivers;
            check.Expect(drivers.Names() == std::vector<std::string>{"Pentorix.drv"},
                         "the SysEx driver starts");
            check.Expect(testDriver() == 1, "AWETESTDRIVER finds the running driver");
        }
        check.Expect(testDriver() == 0, "AWETESTDRIVER: the driver has stopped");
        // The high word is the card's total and the low word what is free, both in KB.
        check.Expect(queryDram() == (2048u << 16 | 2048u), "an empty card has 2048 KB, all free");
        check.Expect(loadBank(3, "C:\\SOUNDS\\PIANO.SBK") == 0, "AWELOADUSERBANK succeeds");
        // The arguments are bank 4, slot 9, the file and the preset number within the file; the
        // choir further down is preset 52 of its own file.
        check.Expect(loadInstrument(4, 9, "C:\\SOUNDS\\PIANO.SBK", 0) == 0, "AWELOADUSERINSTRUMENT succeeds");
        char name[50] = {};
        check.Expect(bankName(3, name, sizeof name) == 0 && Text(name) == "Concert Pianos",
                     "bank 3 is named from the file: " + Text(name));
        check.Expect(instrumentName(3, 0, name, sizeof name) == 0 && Text(name) == "Grand Piano",
                     "slot 3:0 holds the piano: " + Text(name));
        check.Expect(instrumentName(4, 9, name, sizeof name) == 0 && Text(name) == "Grand Piano",
                     "slot 4:9 holds the piano: " + Text(name));
        // 512 words of 16 bits make 1 KB, so (1048576 - 51200) / 512 = 1948 KB stay free: the 100
        // KB are counted once although two loads used the file.
        check.Expect(queryDram() == (2048u << 16 | (1048576u - 51200) / 512),
                     "the bank takes 51200 words; the slot plays samples of the file the bank holds");
        auto* queryRefusal = talmiron.Get<uint32_t()>("AWEQUERYREFUSAL");
        check.Expect(queryRefusal() == 0, "no load was refused for memory");
        check.Expect(loadInstrument(5, 0, "C:\\SOUNDS\\CHOIR.SBK", 52) != 0, "a choir of 2149 KB does not fit");
        // The free part is still 1948 KB, so the refused load took no memory.
        check.Expect(queryRefusal() == (2149u << 16 | (1048576u - 51200) / 512),
                     "the card tells what the refused load needs and what is free: " +
                         std::to_string(queryRefusal() >> 16) + " KB, " + std::to_string(queryRefusal() & 0xFFFF));
        check.Expect(loadInstrument(4, 9, "C:\\SOUNDS\\PIANO.SBK", 0) == 0 && queryRefusal() == 0,
                     "a load that fits clears the refusal");
        // The key carries the bank number in two digits.
        check.Expect(Sbwin("UserBank", "User03") == "C:\\SOUNDS\\PIANO.SBK",
                     "SBWIN.INI records the bank's file");

        check.Expect(writeReverb() == 0, "AWESETSPECIALREVERBFX answers 0");
        // Selects the register of reverb slot 0 through the pointer port, so that the read from
        // 0xA20 returns what the export wrote there.
        platform::SystemPortBus().Out(0xE22, 0x0043);
        check.Expect(platform::SystemPortBus().In(0xA20) == 0xB488, "the chip holds the first reverb value");
    }
    // The program ends and starts again: the card still holds what was loaded.
    check.Expect(fs::exists(home.Windows() / "AWECARD.DAT"),
                 "the card keeps its state in the Windows directory");
    // No load is made after this second start, so the name can come only from the state the card
    // kept.
    LoadedTalmiron again(library);
    char name[50] = {};
    check.Expect(again.Get<int32_t(int16_t, int16_t, char*, uint16_t)>("AWEGETUSERINSTRUMENT")(
                     4, 9, name, sizeof name) == 0 &&
                     Text(name) == "Grand Piano",
                 "after a restart slot 4:9 still holds the piano: " + Text(name));
    check.Exit();
}

// Does not return: it ends the process through ChildChecks::Exit, with code 0 when the
// expectations held.
void EverythingFailsWithoutTheCard() {
    TemporaryHome home;
    ChildChecks check;
    LoadedTalmiron talmiron(ApplicationFolder(home, false) / "libtalmiron.so");
    check.Expect(talmiron.Loaded(), "libtalmiron.so loads without the card");
    // Without a handle the lookups below would have no library to search, so the run stops here.
    if (!talmiron.Loaded()) {
        check.Exit();
    }
    check.Expect(talmiron.Get<int16_t()>("AWETESTMANAGER")() == 0, "AWETESTMANAGER answers 0");
    check.Expect(talmiron.Get<int16_t()>("AWETESTDRIVER")() == 0, "AWETESTDRIVER answers 0");
    check.Expect(talmiron.Get<uint32_t()>("AWEQUERYDRAM")() == 0, "no memory");
    check.Expect(talmiron.Get<uint32_t()>("AWEGETFX")() == 0, "no effect types");
    // Starts with text in the buffer, so the empty name expected at the end shows that the exports
    // cleared it.
    char name[50] = "stale";
    // The ten calls run in this order while the array is built. The files named are not created
    // here, so 101 has to come from the absent manager, before a missing file could matter.
    const std::pair<const char*, int32_t> results[] = {
        {"AWEGETUSERBANK", talmiron.Get<int32_t(int16_t, char*, uint16_t)>("AWEGETUSERBANK")(1, name, 50)},
        {"AWEGETUSERINSTRUMENT",
         talmiron.Get<int32_t(int16_t, int16_t, char*, uint16_t)>("AWEGETUSERINSTRUMENT")(1, 1, name, 50)},
        {"AWELOADUSERINSTRUMENT", talmiron.Get<int32_t(int16_t, int16_t, const char*, int16_t)>(
                                      "AWELOADUSERINSTRUMENT")(1, 1, "C:\\A.SBK", 0)},
        {"AWELOADUSERBANK", talmiron.Get<int32_t(int16_t, const char*)>("AWELOADUSERBANK")(1, "C:\\A.SBK")},
        {"AWEREFRESHBANK", talmiron.Get<int32_t(int16_t)>("AWEREFRESHBANK")(1)},
        {"AWEREFRESHBANK 0", talmiron.Get<int32_t(int16_t)>("AWEREFRESHBANK")(0)},
        {"AWEREFRESHINSTRUMENT", talmiron.Get<int32_t(int16_t, int16_t)>("AWEREFRESHINSTRUMENT")(1, 1)},
        {"AWECLEARUSERBANK", talmiron.Get<int32_t(int16_t)>("AWECLEARUSERBANK")(1)},
        {"AWESETEMULATION", talmiron.Get<int32_t(int16_t)>("AWESETEMULATION")(1)},
        {"AWESETFX", talmiron.Get<int32_t(int16_t, int16_t)>("AWESETFX")(1, 1)},
    };
    for (const auto& [what, result] : results) {
        check.Expect(result == 101, std::string(what) + " answers 101, not " + std::to_string(result));
    }
    check.Expect(Text(name).empty(), "no name without the manager");
    check.Exit();
}

class ExportsTest : public ::testing::Test {
protected:
    // In this style the child of a death test starts the program anew and runs up to the
    // EXPECT_EXIT, so it does not inherit modules loaded by tests that ran earlier.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExportsTest, WithTheCardLibraryALoadIsNamedAndCountedThroughTheExports) {
    EXPECT_EXIT(RoundTripWithTheCard(), ::testing::ExitedWithCode(0), "");
}

// Modules are searched in the program's own folder first, and the build's folder holds the card: the
// checks run in a copy of this program in a folder without it, as on a machine without the card.
constexpr const char* kStagedRun = "KESTRAVO_EXPORTS_TEST_WITHOUT_CARD";

// Runs on two levels. The outer run stages a copy of the program and starts it with kStagedRun
// set; the copy enters this same test, sees the variable and does the actual checks.
TEST_F(ExportsTest, WithoutTheCardLibraryNoManagerIsFoundAndEveryRequestIs101) {
    if (std::getenv(kStagedRun) != nullptr) {
        EverythingFailsWithoutTheCard();
    }
    const testsupport::ScratchFolder scratch;
    // In the copy, /proc/self/exe leads to the scratch folder, so OutputFolder and the module
    // search both work from there.
    const fs::path program = testsupport::StageProgram(fs::read_symlink("/proc/self/exe"), scratch.Path() / "bin",
                                                       {"libaweman.so", "libpentorix.so"});
    ASSERT_FALSE(program.empty());
    // The filter has to spell this test's full name. With no match GoogleTest runs nothing and
    // still exits with 0, and the outer test would pass without a check, so renaming the test
    // means changing the filter too.
    const auto status = testsupport::RunInChild(
        [&] {
            ::setenv(kStagedRun, "1", 1);
            ::execl(program.c_str(), program.c_str(),
                    "--gtest_filter=ExportsTest.WithoutTheCardLibraryNoManagerIsFoundAndEveryRequestIs101",
                    static_cast<char*>(nullptr));
            // Reached only when execl fails, since a successful call does not return; the nonzero
            // status then fails the outer test.
            return 127;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(status, 0) << "the checks' failures are on the error output";
}

} // namespace
} // namespace synthtest
