// Listing the presets of an SBK file whose "pdta" list follows its sample data: the time and the
// bytes read per listing must not depend on the size of the sample data (1 MB against 100 MB).
#include "bench/lib/soundfont/bench_figures.h"
#include "lib/soundfont/sbk_files.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPresets = 128;

testsupport::ScratchFolder& Folder() {
    static testsupport::ScratchFolder folder;
    return folder;
}

std::string BankWithSampleData(int64_t megabytes) {
    const std::string path = Folder().File("BANK" + std::to_string(megabytes) + ".SBK");
    if (!std::filesystem::exists(path)) {
        testsupport::SbkBuilder builder;
        for (int i = 0; i < kPresets; ++i) {
            builder.AddPreset("Preset number " + std::to_string(i), static_cast<uint16_t>(i), 0, 100);
        }
        builder.WriteLargeTo(path, static_cast<uint64_t>(megabytes) * 1000 * 1000);
    }
    return path;
}

void ListPresets(benchmark::State& state) {
    const std::string path = BankWithSampleData(state.range(0));
    std::vector<uint8_t> buffer(6350);
    const long long readBefore = bench::ProcField("/proc/self/io", "rchar:");
    for (auto _ : state) {
        const uint32_t result = soundfont::GetSbkInstruments(path.c_str(), buffer.data(), 6350);
        if (result != 0) {
            state.SkipWithError("listing failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    const long long readAfter = bench::ProcField("/proc/self/io", "rchar:");
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["bytes_read_per_listing"] =
        static_cast<double>(readAfter - readBefore) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(ListPresets)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
