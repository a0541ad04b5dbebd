// The card's reading of a bank through the shared SoundFont reader: a large well-formed bank, and a
// damaged 1 MB file whose zone indexes jump over 65,535 records at every level (the walk must stay
// linear in the file's size). Also the cost of one replace of a small file, the way every profile
// and state write goes.
#include "card/aweman/sbk_contents.h"
#include "platform/file_replace.h"
#include "tests/support/riff_builder.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

namespace {

using testsupport::Bytes;

Bytes LargeBank() {
    testsupport::SbkBuilder builder;
    for (uint16_t preset = 0; preset < 128; ++preset) {
        builder.AddPreset("Preset " + std::to_string(preset), preset, 0, 64);
    }
    return builder.Build();
}

void ReadBank(benchmark::State& state, const Bytes& bytes) {
    for (auto _ : state) {
        soundfont::MemorySource source(bytes);
        benchmark::DoNotOptimize(card::ReadSbkContents(source));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_CardReadsA128PresetBank(benchmark::State& state) {
    ReadBank(state, LargeBank());
}
BENCHMARK(BM_CardReadsA128PresetBank)->Unit(benchmark::kMicrosecond);

void BM_CardReadsADamagedBankWithSpanningZones(benchmark::State& state) {
    ReadBank(state, testsupport::BankWithSpanningZones());
}
BENCHMARK(BM_CardReadsADamagedBankWithSpanningZones)->Unit(benchmark::kMillisecond);

void BM_ReplaceA4KilobyteFile(benchmark::State& state) {
    testsupport::ScratchFolder folder;
    const std::string text(4096, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ReplaceFile(folder.Path() / "SBWIN.INI", text));
    }
}
BENCHMARK(BM_ReplaceA4KilobyteFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
