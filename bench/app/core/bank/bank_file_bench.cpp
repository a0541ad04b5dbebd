// Loading a virtual bank file of 257 entries, 128 of them WAV entries with their wave sections, into
// the bank list, and saving it (goal: 20 ms each). The referenced files exist, so no search runs; the
// card's instrument names come from a stand-in that reports empty slots. Every load reads the file
// afresh (the profile cache is emptied first).
// Then the save against its anchor in the same run: Python's configparser writing the same file,
// syncing it and replacing the old one (configparser_write.py), in interleaved rounds; the ratio of
// the medians is printed (goal <= 0.5), with the floor both sides pay in the same rounds: the saved
// bytes alone written, synced and renamed. The load likewise against configparser reading the same
// file and taking every value (configparser_read.py). Skipped with a reason where python3 is absent.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_file.h"
#include "app/core/bank/headless_bank.h"
#include "app/core/bank/virtual_bank.h"
#include "platform/file_replace.h"
#include "platform/profile.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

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
                BankEntry::Make(i % 128, i / 128, "C:\\SND\\" + file, wave ? "22 KHz - Mono" : "Piano", 5)
                    .text());
        }
        for (int i = 0; i < list.count(); ++i) {
            if (const BankEntry entry(list.text(i)); entry.isWave()) {
                sets.FindOrCreate(entry.parameterSetKey(), parameters);
            }
        }
    }
    BankModels Models() { return {list, sets, parameters, state, changes, options, combo, status}; }

    testsupport::ScratchFolder scratch;
    const fs::path root = scratch.Path();
    SoundFontParameterTable parameters;
    TalmironApi talmiron;
    Quiet quiet;
    BankListModel list;
    WaveParameterSets sets;
    AppState state;
    BankChanges changes;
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

constexpr int kRounds = 9;
constexpr int kSavesPerRound = 21;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One round of our saves: the median in ms, negative when a save failed.
double SaveRound(BankFile& file) {
    std::vector<double> times;
    for (int i = 0; i < kSavesPerRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!file.WriteBankFile("C:\\BANKS\\LARGE.AWB")) {
            return -1.0;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

// One round of the floor both sides pay: the saved file's bytes, composed beforehand, written into a
// temporary beside the file, synced and renamed over it. The median in ms, negative on failure.
double FloorRound(const fs::path& target, const std::string& bytes) {
    std::vector<double> times;
    for (int i = 0; i < kSavesPerRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!platform::ReplaceFile(target, bytes)) {
            return -1.0;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

// One round of configparser saves of the same file: the median in ms, negative on failure.
double ConfigparserRound(const fs::path& source, const fs::path& target, size_t expectedKeys) {
    const fs::path output = target.parent_path() / "configparser.out";
    const int status = testsupport::RunProgram({"python3", CONFIGPARSER_WRITE_SCRIPT, source.string(),
                                                target.string(), std::to_string(kSavesPerRound)},
                                               output);
    double milliseconds = -1.0;
    size_t keys = 0;
    std::ifstream in(output);
    if (status != 0 || !(in >> milliseconds >> keys) || keys != expectedKeys) {
        return -1.0;
    }
    return milliseconds;
}

size_t KeyCount(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    size_t keys = 0;
    for (std::string line; std::getline(in, line);) {
        keys += line.find('=') != std::string::npos ? 1 : 0;
    }
    return keys;
}

// One round of our loads, each from the disk: the median in ms, negative when the bank did not load.
double LoadRound(BankFile& file, LargeBank& b) {
    std::vector<double> times;
    for (int i = 0; i < kSavesPerRound; ++i) {
        b.state.currentBankFile = kNewBankFile;
        platform::ForgetCachedProfiles();
        const auto start = std::chrono::steady_clock::now();
        file.LoadBank("C:\\BANKS\\LARGE.AWB");
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (b.list.count() != kEntries || b.sets.count() != kWaveEntries) {
            return -1.0;
        }
    }
    return Median(times);
}

// One round of configparser reads of the same file: the median in ms, negative on failure.
double ConfigparserReadRound(const fs::path& source, size_t expectedKeys) {
    const fs::path output = source.parent_path() / "configparser-read.out";
    const int status = testsupport::RunProgram(
        {"python3", CONFIGPARSER_READ_SCRIPT, source.string(), std::to_string(kSavesPerRound)}, output);
    double milliseconds = -1.0;
    size_t keys = 0;
    std::ifstream in(output);
    if (status != 0 || !(in >> milliseconds >> keys) || keys != expectedKeys) {
        return -1.0;
    }
    return milliseconds;
}

int CompareLoadWithConfigparser() {
    if (!testsupport::FindProgram("python3")) {
        std::printf("bank load vs configparser: skipped, python3 is not installed\n");
        return 0;
    }
    LargeBank& b = Bank();
    const BankPeers peers = b.quiet.All();
    VirtualBank bank(b.Models(), b.talmiron, peers, b.quiet);
    BankFile file(b.Models(), b.talmiron, peers, b.quiet, b.quiet, bank);
    const fs::path ours = b.root / "BANKS" / "LARGE.AWB";
    if (!file.WriteBankFile("C:\\BANKS\\LARGE.AWB")) {
        std::fprintf(stderr, "bank load vs configparser: the bank was not saved\n");
        return 1;
    }
    const size_t keys = KeyCount(ours);
    std::vector<double> own;
    std::vector<double> anchor;
    for (int round = 0; round < kRounds; ++round) {
        own.push_back(LoadRound(file, b));
        anchor.push_back(ConfigparserReadRound(ours, keys));
        if (own.back() < 0 || anchor.back() < 0) {
            std::fprintf(stderr, "bank load vs configparser: round %d failed\n", round + 1);
            return 1;
        }
    }
    std::printf("bank load vs configparser: %zu keys (%d entries, %d wave sections), %d interleaved rounds "
                "of %d loads, medians\n",
                keys, kEntries, kWaveEntries, kRounds, kSavesPerRound);
    std::printf("  ours (LoadBank, read from the disk):         %8.3f ms\n", Median(own));
    std::printf("  configparser read + every value:             %8.3f ms\n", Median(anchor));
    std::printf("  ratio ours / configparser: %.3f\n", Median(own) / Median(anchor));
    return 0;
}

int CompareSaveWithConfigparser() {
    if (!testsupport::FindProgram("python3")) {
        std::printf("bank save vs configparser: skipped, python3 is not installed\n");
        return 0;
    }
    LargeBank& b = Bank();
    const BankPeers peers = b.quiet.All();
    VirtualBank bank(b.Models(), b.talmiron, peers, b.quiet);
    BankFile file(b.Models(), b.talmiron, peers, b.quiet, b.quiet, bank);
    const fs::path ours = b.root / "BANKS" / "LARGE.AWB";
    if (!file.WriteBankFile("C:\\BANKS\\LARGE.AWB")) {
        std::fprintf(stderr, "bank save vs configparser: the bank was not saved\n");
        return 1;
    }
    const size_t keys = KeyCount(ours);
    const fs::path source = b.root / "BANKS" / "SOURCE.AWB";
    fs::copy_file(ours, source, fs::copy_options::overwrite_existing);
    std::string bytes;
    {
        std::ifstream in(source, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<double> own;
    std::vector<double> anchor;
    std::vector<double> floor;
    for (int round = 0; round < kRounds; ++round) {
        own.push_back(SaveRound(file));
        anchor.push_back(ConfigparserRound(source, b.root / "BANKS" / "PYTHON.AWB", keys));
        floor.push_back(FloorRound(b.root / "BANKS" / "FLOOR.AWB", bytes));
        if (own.back() < 0 || anchor.back() < 0 || floor.back() < 0) {
            std::fprintf(stderr, "bank save vs configparser: round %d failed\n", round + 1);
            return 1;
        }
    }
    std::printf("bank save vs configparser: %zu keys (%d entries, %d wave sections), %d interleaved rounds "
                "of %d saves, medians\n",
                keys, kEntries, kWaveEntries, kRounds, kSavesPerRound);
    std::printf("  ours (WriteBankFile):                        %8.3f ms\n", Median(own));
    std::printf("  configparser write + fsync + replace:        %8.3f ms\n", Median(anchor));
    std::printf("  ratio ours / configparser: %.3f (goal <= 0.5)\n", Median(own) / Median(anchor));
    // What neither side can leave out without losing the file in a crash: with it as slow as the
    // composing, no save reaches half the anchor.
    const double floorMs = Median(floor);
    std::printf("  floor both pay (the same %zu bytes written, synced, renamed): %8.3f ms; a save composing "
                "nothing would be %.3f of configparser\n",
                bytes.size(), floorMs, floorMs / Median(anchor));
    std::printf("  above the floor: ours %.3f ms, configparser %.3f ms: ratio %.3f\n", Median(own) - floorMs,
                Median(anchor) - floorMs, (Median(own) - floorMs) / (Median(anchor) - floorMs));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int saved = CompareSaveWithConfigparser();
    return CompareLoadWithConfigparser() != 0 ? 1 : saved;
}
