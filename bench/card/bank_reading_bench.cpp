// The card's reading of a bank through the shared SoundFont reader: a large well-formed bank, and a
// damaged 1 MB file whose zone indexes jump over 65,535 records at every level (the walk must stay
// linear in the file's size). Also the cost of one replace of a small file, the way every profile
// and state write goes.
#include "platform/file_replace.h"
#include "riff_builder.h"
#include "sbk_builder.h"
#include "sbk_contents.h"
#include "scratch_folder.h"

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

Bytes SpanningBank() {
    constexpr uint32_t kRecords = 65535;
    const auto bags = [] {
        Bytes table;
        for (uint32_t i = 0; i <= kRecords; ++i) {
            testsupport::PutU16(table, i % 2 == 0 ? 0 : kRecords);
            testsupport::PutU16(table, 0);
        }
        return table;
    };
    const auto generators = [](uint16_t firstId) {
        Bytes table;
        for (uint32_t i = 0; i < kRecords; ++i) {
            testsupport::PutU16(table, i == 0 ? firstId : 8);
            testsupport::PutU16(table, 0);
        }
        return table;
    };
    Bytes phdr, inst;
    testsupport::PutText(phdr, "Crafted", 38);
    testsupport::PutText(phdr, "EOP", 24);
    testsupport::PutU16(phdr, kRecords);
    testsupport::PutText(phdr, "", 12);
    testsupport::PutText(inst, "Instrument", 22);
    testsupport::PutText(inst, "EOI", 20);
    testsupport::PutU16(inst, kRecords);
    return testsupport::ListChunk(
        "RIFF", "sfbk",
        {testsupport::SbkBuilder().InfoList(), testsupport::SbkBuilder().SdtaList(),
         testsupport::ListChunk("LIST", "pdta",
                                {testsupport::Chunk("phdr", phdr), testsupport::Chunk("pbag", bags()),
                                 testsupport::Chunk("pgen", generators(41)), testsupport::Chunk("inst", inst),
                                 testsupport::Chunk("ibag", bags()),
                                 testsupport::Chunk("igen", generators(8))})});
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
    ReadBank(state, SpanningBank());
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
