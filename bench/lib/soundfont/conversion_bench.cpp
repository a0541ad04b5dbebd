// Converting a 200 MB 16-bit stereo 44.1 kHz WAV file to an 11 kHz left-channel SBK sample, against
// sox making the same samples (remix 1, downsample 4) and against cat reading the file, in one run;
// plus the peak memory of the conversion over the process's baseline.
#include "bench/lib/soundfont/bench_figures.h"
#include "lib/soundfont/format/riff_reader.h"
#include "lib/soundfont/sbk_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

constexpr uint32_t kWavDataBytes = 200u * 1000u * 1000u;
constexpr int16_t kMode11kHzLeft = 10;
constexpr int kRuns = 3;

void WriteBigWav(const std::filesystem::path& path) {
    const testsupport::WavLayout layout{};
    const auto header = testsupport::WavHeader(layout, kWavDataBytes);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    std::vector<char> block(1 << 20);
    uint32_t state = 12345;
    for (uint32_t written = 0; written < kWavDataBytes;) {
        const auto size = std::min<uint32_t>(static_cast<uint32_t>(block.size()), kWavDataBytes - written);
        for (uint32_t i = 0; i < size; ++i) {
            state = state * 1664525u + 1013904223u;
            block[i] = static_cast<char>(state >> 24);
        }
        out.write(block.data(), size);
        written += size;
    }
}

// Runs a program (no shell) with its standard output sent to `output`; the seconds it took.
double Run(std::vector<std::string> arguments, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    if (testsupport::RunProgram(arguments, output) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
    return bench::Seconds(std::chrono::steady_clock::now() - start);
}

template <typename F> double Best(F&& once) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        best = std::min(best, once());
    }
    return best;
}

// True when the "smpl" data of the SBK file begins with exactly the bytes of the raw file.
bool SameSamples(const std::filesystem::path& sbk, const std::filesystem::path& raw, uint64_t& words) {
    auto source = soundfont::FileSource::Open(sbk);
    soundfont::RiffReader riff(*source);
    const auto form = riff.FindList(riff.WholeFile(), soundfont::ids::kRiff, soundfont::ids::kSfbk);
    const auto sdta = riff.FindList(form->Children(), soundfont::ids::kList, soundfont::ids::kSdta);
    const auto smpl = riff.Find(sdta->Children(), soundfont::ids::kSmpl);
    const uint64_t rawSize = std::filesystem::file_size(raw);
    words = rawSize / 2;
    if (!smpl || smpl->declaredSize != rawSize + 32) {
        return false;
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<uint8_t> ours(1 << 20), theirs(1 << 20);
    for (uint64_t offset = 0; offset < rawSize; offset += ours.size()) {
        const auto size = static_cast<size_t>(std::min<uint64_t>(ours.size(), rawSize - offset));
        riff.ReadData(*smpl, offset, std::span(ours).first(size));
        in.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(size));
        if (!std::equal(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(size), theirs.begin())) {
            return false;
        }
    }
    return true;
}

} // namespace

int main() {
    if (!testsupport::FindProgram("sox")) {
        std::cout << "sox is not installed: the conversion comparison is skipped\n";
        return 0;
    }
    testsupport::ScratchFolder folder;
    const std::string wav = folder.File("BIG.WAV");
    const std::string sbk = folder.File("BIG.SBK");
    const std::string raw = folder.File("sox.raw");
    std::cout << "Generating a " << kWavDataBytes / 1000000
              << " MB 16-bit stereo 44.1 kHz WAV in a scratch folder...\n";
    WriteBigWav(wav);
    Run({"cat", wav}, "/dev/null"); // the file is in the page cache for every contender

    const double cat = Best([&] { return Run({"cat", wav}, "/dev/null"); });
    const double sox = Best([&] {
        std::filesystem::remove(raw);
        return Run({"sox", wav, "-r", "11025", "-t", "raw", "-e", "signed-integer", "-b", "16", raw, "remix",
                    "1", "downsample", "4"},
                   "/dev/null");
    });

    const long long baselineKb = bench::ProcField("/proc/self/status", "VmRSS:");
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5"; // restart the peak (VmHWM) from the current size
    }
    const double ours = Best([&] {
        std::filesystem::remove(sbk); // as the upload does: the temporary file never exists beforehand
        const auto start = std::chrono::steady_clock::now();
        if (soundfont::WriteSbkFile(sbk.c_str(), wav.c_str(), "BIG.WAV", kMode11kHzLeft) != 0) {
            throw std::runtime_error("conversion failed");
        }
        return bench::Seconds(std::chrono::steady_clock::now() - start);
    });
    const long long peakKb = bench::ProcField("/proc/self/status", "VmHWM:");

    uint64_t words = 0;
    const bool same = SameSamples(sbk, raw, words);
    std::cout << "samples identical to sox (" << words << " words): " << (same ? "yes" : "NO") << "\n"
              << "best of " << kRuns << " runs, seconds: conversion " << ours << ", sox " << sox << ", cat "
              << cat << "\n"
              << "conversion / sox: " << ours / sox << " (goal <= 0.25)\n"
              << "conversion / cat: " << ours / cat << " (goal <= 4)\n"
              << "peak memory over baseline: " << (peakKb - baselineKb) / 1024.0 << " MB (baseline "
              << baselineKb / 1024.0 << " MB, peak " << peakKb / 1024.0 << " MB; goal <= 10 MB)\n";
    return same ? 0 : 1;
}
