// Exporting a virtual bank of 128 presets from one 30 MB SBK file as one SoundFont 2 file through the
// library's export (goal: 0.3 s); the file is read once, each sample copied once.
#include "lib/exports/talmiron.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPresets = 128;
constexpr uint32_t kWordsPerPreset = 30u * 1024 * 1024 / 2 / kPresets;

void BM_ExportSf2Bank(benchmark::State& state) {
    const testsupport::ScratchFolder scratch;
    const fs::path& root = scratch.Path();
    testsupport::SbkBuilder sbk;
    for (int i = 0; i < kPresets; ++i)
        sbk.AddPreset("Preset " + std::to_string(i), static_cast<uint16_t>(i), 0, kWordsPerPreset);
    const std::string source = (root / "BIG.SBK").string();
    const std::string out = (root / "BANK.SF2").string();
    sbk.WriteTo(source);
    std::vector<std::string> names;
    for (int i = 0; i < kPresets; ++i)
        names.push_back("Entry " + std::to_string(i));
    std::vector<AWESF2PRESET> presets;
    for (int i = 0; i < kPresets; ++i)
        presets.push_back({static_cast<int16_t>(i % 4), static_cast<int16_t>(i), static_cast<int16_t>(i),
                           source.c_str(), names[static_cast<size_t>(i)].c_str(), nullptr});
    for (auto _ : state) {
        if (AWEWRITESF2(out.c_str(), "BANK.AWB", presets.data(), kPresets, nullptr) != 0)
            state.SkipWithError("the export failed");
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportSf2Bank)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
