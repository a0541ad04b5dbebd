// Loading a virtual bank file of 257 entries, 128 of them WAV entries with their wave sections, into
// the bank list, and saving it (goal: 20 ms each). The referenced files exist, so no search runs; the
// card's instrument names come from a stand-in that reports empty slots. Every load reads the file
// afresh (the profile cache is emptied first).
#include "bank_file.h"
#include "entry_text.h"
#include "headless_bank.h"
#include "platform/profile.h"
#include "scratch_folder.h"
#include "virtual_bank.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kestravo;

constexpr int kEntries = 257;
constexpr int kWaveEntries = 128;
constexpr int kParameters = 31; // the shipped table's size

// A bank saved with effect selections, as the window would give them.
class Quiet : public HeadlessBankPeers {
public:
    Quiet() {
        onMessage = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    }
    int reverbType() const override { return 1; }
    int chorusType() const override { return 2; }
    std::string reverbSetName() const override { return "Hall"; }
};

int32_t EmptySlot(int16_t, int16_t, char* name, uint16_t) {
    name[0] = '\0';
    return 0;
}

// A private drive C: with the sound files, and a bank of the benchmark's size.
struct LargeBank {
    LargeBank() {
        scratch.SetEnvironment("HOME", root.string());
        fs::create_directories(root / "SND");
        fs::create_directories(root / "BANKS");
        for (int p = 0; p < kParameters; ++p) {
            parameters.push_back({p, "Name", "", "Key" + std::to_string(p), std::to_string(p * 100), 0});
        }
        talmiron.AWEGETUSERINSTRUMENT = EmptySlot;
        for (int i = 0; i < kEntries; ++i) {
            const bool wave = i < kWaveEntries;
            const std::string file = "SOUND" + std::to_string(i) + (wave ? ".WAV" : ".SBK");
            std::ofstream(root / "SND" / file) << "RIFF";
            list.Add(
                MakeEntryText(i % 128, i / 128, "C:\\SND\\" + file, wave ? "22 KHz - Mono" : "Piano", 5));
        }
        for (int i = 0; i < list.count(); ++i) {
            if (IsWavFile(EntryFile(list.text(i)))) {
                sets.FindOrCreate(EntryParameterSetKey(list.text(i)), parameters);
            }
        }
    }
    BankModels Models() { return {list, sets, parameters, state, options, combo, status}; }

    testsupport::ScratchFolder scratch;
    const fs::path root = scratch.Path();
    SoundFontParameterTable parameters;
    TalmironApi talmiron;
    Quiet quiet;
    BankListModel list;
    WaveParameterSets sets;
    AppState state;
    OptionBoxes options;
    BankComboModel combo;
    StatusLine status;
};

LargeBank& Bank() {
    static LargeBank bank;
    return bank;
}

void BM_SaveLargeBank(benchmark::State& run) {
    LargeBank& b = Bank();
    const BankPeers peers = b.quiet.All();
    VirtualBank bank(b.Models(), b.talmiron, peers, b.quiet);
    BankFile file(b.Models(), b.talmiron, peers, b.quiet, b.quiet, bank);
    for (auto _ : run) {
        if (!file.WriteBankFile("C:\\BANKS\\LARGE.AWB")) {
            run.SkipWithError("the bank was not saved");
        }
    }
    run.counters["bytes"] = static_cast<double>(fs::file_size(b.root / "BANKS" / "LARGE.AWB"));
}
BENCHMARK(BM_SaveLargeBank)->Unit(benchmark::kMillisecond);

void BM_LoadLargeBank(benchmark::State& run) {
    LargeBank& b = Bank();
    const BankPeers peers = b.quiet.All();
    VirtualBank bank(b.Models(), b.talmiron, peers, b.quiet);
    BankFile file(b.Models(), b.talmiron, peers, b.quiet, b.quiet, bank);
    if (!file.WriteBankFile("C:\\BANKS\\LARGE.AWB")) {
        run.SkipWithError("the bank was not saved");
        return;
    }
    for (auto _ : run) {
        b.state.currentBankFile = kNewBankFile;
        platform::ForgetCachedProfiles();
        file.LoadBank("C:\\BANKS\\LARGE.AWB");
    }
    if (b.list.count() != kEntries || b.sets.count() != kWaveEntries) {
        run.SkipWithError("the bank did not load whole");
    }
}
BENCHMARK(BM_LoadLargeBank)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
