// Uploading a virtual bank from the application's upload through the real TALMIRON into the
// simulated card, end to end: 128 entries of SBK presets from one 30 MB file (goal: 100 ms), and 32
// WAV entries of 1 MB each, converted with their wave parameter sets (goal: 0.5 s). The card has
// room for all of it; the slots are loaded afresh on every run.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/headless_bank.h"
#include "app/core/bank/virtual_bank.h"
#include "app/ui/wave_parameters/wave_conversion.h"
#include "platform/paths.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kestravo;

constexpr int kSbkEntries = 128;
constexpr uint32_t kWordsPerPreset = 30u * 1024 * 1024 / 2 / kSbkEntries;
constexpr int kWavEntries = 32;
constexpr int kWavFrames = 1024 * 1024 / 2; // 1 MB of mono 16-bit samples

// Any message is a failed upload.
class Quiet : public HeadlessBankPeers {
public:
    Quiet() {
        onMessage = [this](const std::string& text) {
            std::fprintf(stderr, "%s\n", text.c_str());
            failed = true;
        };
    }
    bool failed = false;
};

// A private home with the simulated card next to this program, room for 64 MB of samples.
class Home {
public:
    Home() {
        scratch.SetEnvironment("HOME", root.string());
        std::ofstream(root / "windows" / "SBWIN.INI", std::ios::binary) << "[AWE32]\r\nDRAM=65536\r\n";
    }
    testsupport::ScratchFolder scratch;
    const fs::path root = scratch.Path();
};

struct Bank {
    explicit Bank(const TalmironApi& api) : api(api) {}
    void Upload() {
        upload.UploadVirtualBank();
        if (quiet.failed)
            std::abort();
    }

    const TalmironApi& api;
    Quiet quiet;
    BankListModel list;
    WaveParameterSets waveSets;
    SoundFontParameterTable parameters{{58, "Root Key", "", "RootKey", "60", -1},
                                       {54, "Sample Mode", "", "Loop", "1", -1},
                                       {8, "Filter Cutoff", "", "FilterCutoff", "9000", 0}};
    AppState state;
    BankChanges changes;
    OptionBoxes options;
    BankComboModel bankCombo;
    StatusLine status;
    BankModels models{list, waveSets, parameters, state, changes, options, bankCombo, status};
    WaveConversion waves{waveSets, parameters, api, status};
    VirtualBankUpload upload{models, api, quiet, waves, quiet};
    VirtualBank bank{models, api, BankPeers{&upload, &quiet, &quiet, nullptr, &quiet, nullptr}, quiet};
};

TalmironLibrary& Library() {
    static TalmironLibrary library = TalmironLibrary::LoadNextToExecutable();
    if (!library.ok()) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        std::abort();
    }
    return library;
}

void BM_UploadSbkPresets(benchmark::State& state) {
    Home home;
    testsupport::SbkBuilder sbk;
    for (int i = 0; i < kSbkEntries; ++i)
        sbk.AddPreset("Preset " + std::to_string(i), static_cast<uint16_t>(i), 0, kWordsPerPreset);
    sbk.WriteTo(home.root / "BIG.SBK");
    Bank bank(Library().api());
    bank.upload.setVirtualBank(&bank.bank);
    for (int i = 0; i < kSbkEntries; ++i)
        bank.list.Add(BankEntry::Make(i, 1, "C:\\BIG.SBK", "Preset " + std::to_string(i), i).text());
    for (auto _ : state)
        bank.Upload();
    state.counters["entries"] = kSbkEntries;
}
BENCHMARK(BM_UploadSbkPresets)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UploadWavEntries(benchmark::State& state) {
    Home home;
    std::vector<int16_t> samples(kWavFrames);
    for (int i = 0; i < kWavFrames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    const auto wav = testsupport::BuildWav({.channels = 1, .sampleRate = 22050}, testsupport::Pcm16(samples));
    Bank bank(Library().api());
    bank.upload.setVirtualBank(&bank.bank);
    for (int i = 0; i < kWavEntries; ++i) {
        const std::string name = "W" + std::to_string(i) + ".WAV";
        testsupport::WriteBytes((home.root / name).string(), wav);
        const BankEntry entry = BankEntry::Make(i, 2, "C:\\" + name, "22 KHz - Mono", 5);
        bank.list.Add(entry.text());
        bank.waveSets.FindOrCreate(entry.parameterSetKey(), bank.parameters);
    }
    for (auto _ : state)
        bank.Upload();
    state.counters["entries"] = kWavEntries;
}
BENCHMARK(BM_UploadWavEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
