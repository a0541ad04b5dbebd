// Exporting 128 presets of FluidR3 (bank 0, every program) as one SoundFont 2 file through the
// library's export, against Polyphone converting that file SF2 -> SF2 without a window, in the same
// run: interleaved rounds, each side in a process of its own, medians of wall time and peak resident
// memory, and their ratios (goal: time <= 1.0, peak memory independent of the samples' size).
// Skipped with a reason where FluidR3 or Polyphone is not installed.
#include "lib/exports/talmiron.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kPresets = 128;
constexpr int kRounds = 7;

// The child's work: the export itself, nothing else in the process.
int ExportOnce(const char* out, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Entry " + std::to_string(i));
    }
    std::vector<AWESF2PRESET> presets;
    for (int i = 0; i < count; ++i) {
        presets.push_back({1, static_cast<int16_t>(i), static_cast<int16_t>(i), kFluidR3,
                           names[static_cast<size_t>(i)].c_str(), nullptr});
    }
    return AWEWRITESF2(out, "FLUIDR3.AWB", presets.data(), static_cast<uint16_t>(count), nullptr);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--export") == 0) {
        return ExportOnce(argv[2], std::atoi(argv[3]));
    }
    if (!fs::exists(kFluidR3)) {
        std::printf("sf2 export vs polyphone: skipped, %s is not installed (fluid-soundfont-gm)\n", kFluidR3);
        return 0;
    }
    const auto polyphone = testsupport::FindProgram("polyphone");
    testsupport::ScratchFolder scratch;
    const fs::path root = scratch.Path();
    const fs::path ours = root / "OURS.SF2";
    const fs::path log = root / "log.txt";
    // Polyphone runs headless on Qt's offscreen platform.
    scratch.SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<double> ourSeconds, ourPeak, peerSeconds, peerPeak;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto own = testsupport::RunProgramMeasured(
            {self, "--export", ours.string(), std::to_string(kPresets)}, log, log);
        if (own.status != 0) {
            ++failures;
            continue;
        }
        ourSeconds.push_back(own.seconds);
        ourPeak.push_back(static_cast<double>(own.peakKilobytes) / 1024.0);
        if (!polyphone) {
            continue;
        }
        fs::remove(root / "PEER.sf2");
        const auto peer = testsupport::RunProgramMeasured(
            {polyphone->string(), "-1", "-i", ours.string(), "-d", root.string(), "-o", "PEER"}, log, log);
        if (peer.status != 0 || !fs::exists(root / "PEER.sf2")) {
            ++failures;
            continue;
        }
        peerSeconds.push_back(peer.seconds);
        peerPeak.push_back(static_cast<double>(peer.peakKilobytes) / 1024.0);
    }
    const double megabytes = fs::exists(ours) ? static_cast<double>(fs::file_size(ours)) / 1e6 : 0;
    // The same export of a few presets: its peak shows whether memory grows with the samples.
    const fs::path small = root / "SMALL.SF2";
    const auto few = testsupport::RunProgramMeasured({self, "--export", small.string(), "8"}, log, log);
    const double smallMegabytes = fs::exists(small) ? static_cast<double>(fs::file_size(small)) / 1e6 : 0;
    if (ourSeconds.empty() || failures != 0) {
        std::fprintf(stderr, "sf2 export vs polyphone: %d runs failed\n", failures);
        return 1;
    }
    std::printf("sf2 export of %d FluidR3 presets (%.1f MB), %d interleaved rounds, medians\n", kPresets,
                megabytes, kRounds);
    std::printf("  ours (AWEWRITESF2, own process):  %7.3f s  peak %7.1f MB\n", Median(ourSeconds),
                Median(ourPeak));
    std::printf("  ours, 8 presets (%.1f MB):          peak %7.1f MB\n", smallMegabytes,
                static_cast<double>(few.peakKilobytes) / 1024.0);
    if (!polyphone) {
        std::printf("  polyphone: skipped, it is not installed\n");
        return 0;
    }
    std::printf("  polyphone -1 SF2 -> SF2 (same file): %7.3f s  peak %7.1f MB\n", Median(peerSeconds),
                Median(peerPeak));
    std::printf("  ratio ours / polyphone: time %.3f (goal <= 1.0), peak memory %.3f\n",
                Median(ourSeconds) / Median(peerSeconds), Median(ourPeak) / Median(peerPeak));
    return 0;
}
