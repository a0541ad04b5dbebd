// Resident memory of a library client that uploads over and over: each cycle loads two banks and
// four instruments, refreshes a bank and an instrument, asks for names and clears the banks (13
// calls through libtalmiron.so with the simulated card next to it, TimGM6mb as bank 0). Once the
// banks hold the same data every cycle, memory stays flat: the growth per 1,000 cycles after the
// first 1,000 is printed against the resident memory after those (goal: under 1 MB per 1,000).
//   bench_upload_memory [cycles]          (default 10,000)
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr const char* kBank0 = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The second field of statm counts resident pages, so it is scaled by the page size: 2,560 pages
// of 4,096 bytes give 10.0 MB. If the file cannot be read, both counts stay 0 and so does the
// result.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The caller states the signature as Function and nothing checks it against the library, so each
// type given in main must match the export exactly. A missing name ends the process, which is why
// the returned pointers are used without a test.
template <typename Function> Function* Export(void* library, const char* name) {
    auto* function = reinterpret_cast<Function*>(dlsym(library, name));
    if (function == nullptr) {
        std::fprintf(stderr, "bench_upload_memory: missing export %s\n", name);
        std::exit(1);
    }
    return function;
}

} // namespace

int main(int argc, char* argv[]) {
    // At least 2,000 cycles, so that two readings exist and the division by resident.size() - 1
    // further down is never by zero. An argument that is not a number reads as 0 and also runs
    // 2,000.
    const int cycles = argc > 1 ? std::max(2000, std::atoi(argv[1])) : 10000;
    if (!fs::exists(kBank0)) {
        std::printf("bench_upload_memory: skipped, needs %s (timgm6mb-soundfont)\n", kBank0);
        return 0;
    }
    testsupport::ScratchFolder home;
    home.SetEnvironment("HOME", home.Path().string());
    home.SetEnvironment("KESTRAVO_GM_SOUNDFONT", kBank0);
    home.SetEnvironment("KESTRAVO_HOME", std::nullopt); // the card library beside libtalmiron.so
    // The temporary stream closes at the end of this statement, so the settings are written out
    // before the library is loaded.
    std::ofstream(home.Path() / "windows" / "SBWIN.INI") << "[AWE32]\r\nAudio=none\r\nDRAM=8192\r\n";
    for (const char* name : {"ONE.SBK", "TWO.SBK"}) {
        testsupport::SbkBuilder bank;
        for (uint16_t program = 0; program < 4; ++program) {
            bank.AddSoundingPreset(std::string(name) + " " + std::to_string(program), program, 0,
                                   testsupport::SineCycles(20000, 0.01 * (program + 1)));
        }
        bank.WriteTo(home.Path() / name);
    }
    // The library is looked for beside the benchmark's own executable, whatever the current
    // directory is.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    void* library = dlopen((folder / "libtalmiron.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "bench_upload_memory: %s\n", dlerror());
        return 1;
    }
    auto* loadBank = Export<int32_t(int16_t, const char*)>(library, "AWELOADUSERBANK");
    auto* loadInstrument = Export<int32_t(int16_t, int16_t, const char*, int16_t)>(library, "AWELOADUSERINSTRUMENT");
    auto* refreshBank = Export<int32_t(int16_t)>(library, "AWEREFRESHBANK");
    auto* refreshInstrument = Export<int32_t(int16_t, int16_t)>(library, "AWEREFRESHINSTRUMENT");
    auto* bankName = Export<int32_t(int16_t, char*, uint16_t)>(library, "AWEGETUSERBANK");
    auto* instrumentName = Export<int32_t(int16_t, int16_t, char*, uint16_t)>(library, "AWEGETUSERINSTRUMENT");
    auto* clearBank = Export<int32_t(int16_t)>(library, "AWECLEARUSERBANK");

    std::vector<double> resident;
    int failures = 0;
    char name[64];
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // Each comparison adds 1 for a call that returns anything but 0. A failed call does not
        // stop the run, but it makes the exit status 1.
        failures += loadBank(1, "C:\\ONE.SBK") != 0;
        failures += loadBank(2, "C:\\TWO.SBK") != 0;
        for (int16_t slot = 0; slot < 4; ++slot) {
            // Even slots come from ONE.SBK and odd ones from TWO.SBK, each with the preset of its
            // own number: slot 3 takes program 3 of TWO.SBK.
            failures += loadInstrument(3, slot, slot % 2 == 0 ? "C:\\ONE.SBK" : "C:\\TWO.SBK", slot) != 0;
        }
        failures += refreshBank(1) != 0;
        failures += refreshInstrument(3, 0) != 0;
        failures += bankName(1, name, sizeof name) != 0;
        failures += instrumentName(3, 1, name, sizeof name) != 0;
        failures += clearBank(1) != 0;
        failures += clearBank(2) != 0;
        failures += clearBank(3) != 0;
        // Read after the three clears, so every reading is taken at the same point of a cycle.
        if (cycle % 1000 == 0) {
            resident.push_back(ResidentMb());
            std::printf("after %5d cycles: %6.1f MB resident\n", cycle, resident.back());
            std::fflush(stdout);
        }
    }
    // The slope between the first and last readings: the default 10,000 cycles give ten readings
    // and nine steps, so going from 50 to 54.5 MB is 0.50 MB per 1,000.
    const double perThousand = (resident.back() - resident.front()) / static_cast<double>(resident.size() - 1);
    std::printf("growth from 1,000 to %d cycles: %.2f MB per 1,000 cycles against %.1f MB resident after "
                "1,000 (%.2f%% per 1,000; goal under 1 MB: %s); %d calls failed\n",
                cycles, perThousand, resident.front(), 100.0 * perThousand / resident.front(),
                perThousand < 1.0 ? "met" : "NOT met", failures);
    dlclose(library);
    return failures == 0 ? 0 : 1;
}
