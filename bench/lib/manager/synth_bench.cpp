// What the AWE32 bank panel asks for when it shows a bank (128 bank names and 128 instrument
// names) and what an upload of 128 entries from one 30 MB SBK file costs, through the exports of
// libtalmiron.so and the simulated card next to it. Goals: 10 ms and 50 ms.
#include "lib/exports/talmiron.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 128;
constexpr uint64_t kLargeFileBytes = 30ull << 20;

// A home and Windows directory of the benchmark's own; C: is the home. The card's sample memory
// is set large enough for the 30 MB upload; bank 0 plays PANEL.SBK as its General MIDI file.
class BenchHome {
public:
    BenchHome() {
        scratch_.SetEnvironment("HOME", scratch_.Path().string());
        std::ofstream(scratch_.Path() / "windows" / "SBWIN.INI")
            << "[AWE32]\r\nDRAM=32768\r\nGM=C:\\PANEL.SBK\r\n";

        // PANEL.SBK fills the bank the panel shows; LARGE.SBK holds 30 MB of samples, an equal share
        // for each of its 128 presets.
        testsupport::SbkBuilder panel;
        testsupport::SbkBuilder large;
        const uint32_t wordsPerPreset = static_cast<uint32_t>(kLargeFileBytes / 2 / kSlots) - 16;
        for (int program = 0; program < kSlots; ++program) {
            panel.AddPreset("Panel preset " + std::to_string(program), static_cast<uint16_t>(program), 0, 64);
            large.AddPreset("Large preset " + std::to_string(program), static_cast<uint16_t>(program), 0,
                            wordsPerPreset);
        }
        panel.WriteTo(scratch_.Path() / "PANEL.SBK");
        large.WriteTo(LargeFile());
    }
    fs::path LargeFile() const { return scratch_.Path() / "LARGE.SBK"; }

private:
    testsupport::ScratchFolder scratch_;
};

// The card bound through the library's exports, with PANEL.SBK in bank 1.
struct Fixture {
    BenchHome home;

    Fixture() {
        char name[60] = {};
        if (AWETESTMANAGER() != 1 || AWELOADUSERBANK(1, "C:\\PANEL.SBK") != 0 ||
            AWEGETUSERINSTRUMENT(1, 5, name, sizeof name) != 0 || std::string(name) != "Panel preset 5" ||
            AWEGETUSERINSTRUMENT(0, 7, name, sizeof name) != 0 || std::string(name) != "Panel preset 7") {
            throw std::runtime_error("the card library is not answering");
        }
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BankPanel(benchmark::State& state) {
    TheFixture();
    char name[60];
    for (auto _ : state) {
        for (int16_t bank = 0; bank < kSlots; ++bank) {
            benchmark::DoNotOptimize(AWEGETUSERBANK(bank, name, sizeof name));
        }
        for (int16_t instrument = 0; instrument < kSlots; ++instrument) {
            if (AWEGETUSERINSTRUMENT(1, instrument, name, sizeof name) != 0) {
                state.SkipWithError("instrument query failed");
                return;
            }
        }
    }
}
BENCHMARK(BankPanel)->Unit(benchmark::kMillisecond);

// first: the file changed since the last upload, so the card parses it again on the first load.
void Upload(benchmark::State& state, bool first) {
    Fixture& fixture = TheFixture();
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            const fs::path file = fixture.home.LargeFile();
            fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
            state.ResumeTiming();
        }
        for (int16_t slot = 0; slot < kSlots; ++slot) {
            if (AWELOADUSERINSTRUMENT(2, slot, "C:\\LARGE.SBK", slot) != 0) {
                state.SkipWithError("instrument load failed");
                return;
            }
        }
    }
}

void UploadFromLargeSbk(benchmark::State& state) {
    Upload(state, false);
}
BENCHMARK(UploadFromLargeSbk)->Unit(benchmark::kMillisecond);

void UploadFromChangedLargeSbk(benchmark::State& state) {
    Upload(state, true);
}
BENCHMARK(UploadFromChangedLargeSbk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
