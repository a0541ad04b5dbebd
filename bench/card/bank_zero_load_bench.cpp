// The card with FluidR3 (148 MB) as bank 0, from the request (a fresh process that binds the card)
// until bank 0 plays, against FluidSynth's own program loading the same font until its prompt, run
// interleaved in the same run: wall time and peak resident memory of each process, medians.
// Goals: at most 1.0x the time and 1.1x the peak memory. The same for a 64 MB SBK bank as bank 0,
// which the card converts, against FluidSynth's program with the bank converted to an SF2 file
// beforehand: what the conversion costs.
//   bench_bank_zero_load [rounds]          (default 7)
// Skips (exit 0) when FluidR3_GM.sf2 (fluid-soundfont-gm) or the fluidsynth program is absent.
#include "card/aweman/card_model.h"
#include "card/synth/card_synth.h"
#include "lib/soundfont/format/sf2_image.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kFluidSynth = "/usr/bin/fluidsynth";
constexpr const char* kPlayable = "playable\n";

// The child's part: bind the card, wait until bank 0 plays, say so, stay until stdin closes.
int CardChild(const char* font) {
    testsupport::ScratchFolder home;
    home.SetEnvironment("HOME", home.Path().string());
    home.SetEnvironment("KESTRAVO_GM_SOUNDFONT", font);
    card::SbkCache cache;
    card::CardModel model(home.Path() / "windows" / "AWECARD.DAT", cache);
    card::synth::CardSynth synth(model, card::synth::ParseAudioSetting("none"));
    synth.Flush();
    const bool plays = synth.Engine().FontCount() == 1;
    if (!plays || write(STDOUT_FILENO, kPlayable, std::strlen(kPlayable)) < 0) {
        return 1;
    }
    char ignored[64];
    while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
    }
    return 0;
}

struct Run {
    double ms = 0;
    double peakMb = 0;
};

// Starts the program, times it until `marker` shows on its output, then closes its input and takes
// its peak resident memory when it has ended.
std::optional<Run> Measure(const std::vector<std::string>& arguments, const std::string& marker) {
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        return std::nullopt;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(input[1]);
        close(output[0]);
        std::vector<char*> argv;
        for (const std::string& each : arguments) {
            argv.push_back(const_cast<char*>(each.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    std::string seen;
    char buffer[4096];
    bool found = false;
    while (!found) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen.append(buffer, static_cast<size_t>(got));
        found = seen.find(marker) != std::string::npos;
    }
    const auto ready = Clock::now();
    close(input[1]);
    while (read(output[0], buffer, sizeof buffer) > 0) {
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!found) {
        return std::nullopt;
    }
    return Run{std::chrono::duration<double, std::milli>(ready - start).count(),
               static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Interleaved rounds of the card with `font` as bank 0 and FluidSynth's program with `anchorFont`.
bool Compare(const char* what, const std::string& font, const std::string& anchorFont, int rounds) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // FluidSynth's program: no MIDI input, its shell on the pipe, sound into nothing.
    const std::vector<std::string> anchor = {kFluidSynth, "-n", "-a", "file", "-o", "audio.file.name=/dev/null",
                                             anchorFont};
    std::vector<double> cardMs, cardMb, anchorMs, anchorMb;
    for (int round = 0; round < rounds; ++round) {
        const auto card = Measure({self, "--card", font}, kPlayable);
        const auto fluid = Measure(anchor, "> ");
        if (!card || !fluid) {
            std::printf("bench_bank_zero_load: %s did not get ready\n", card ? "fluidsynth" : "the card");
            return false;
        }
        cardMs.push_back(card->ms);
        cardMb.push_back(card->peakMb);
        anchorMs.push_back(fluid->ms);
        anchorMb.push_back(fluid->peakMb);
    }
    const double timeRatio = Median(cardMs) / Median(anchorMs);
    const double memoryRatio = Median(cardMb) / Median(anchorMb);
    std::printf("%s as bank 0, request until playable: %.0f ms against fluidsynth until its prompt %.0f ms: "
                "%.2fx (goal <= 1.0x: %s)\n",
                what, Median(cardMs), Median(anchorMs), timeRatio, timeRatio <= 1.0 ? "met" : "NOT met");
    std::printf("  peak resident memory: %.0f MB against %.0f MB: %.2fx (goal <= 1.1x: %s)\n", Median(cardMb),
                Median(anchorMb), memoryRatio, memoryRatio <= 1.1 ? "met" : "NOT met");
    return true;
}

// A bank of 128 presets sharing 64 MB of samples, as SBK and converted to SF2.
void WriteLargeSbk(const std::filesystem::path& sbk, const std::filesystem::path& sf2) {
    testsupport::SbkBuilder large;
    constexpr uint32_t kWordsPerPreset = (64u << 20) / 2 / 128 - 16;
    for (uint16_t program = 0; program < 128; ++program) {
        large.AddSoundingPreset("Large " + std::to_string(program), program, 0,
                                testsupport::SineCycles(kWordsPerPreset, 0.001 * (program + 1)));
    }
    large.WriteTo(sbk);
    const auto source = soundfont::FileSource::Open(sbk);
    soundfont::SoundFontBank bank;
    soundfont::ReadSoundFontBank(*source, bank);
    const auto image = soundfont::BuildSf2Image(*source, bank);
    std::ofstream(sf2, std::ios::binary)
        .write(reinterpret_cast<const char*>(image->bytes.data()), static_cast<std::streamsize>(image->bytes.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 2 && std::strcmp(argv[1], "--card") == 0) {
        return CardChild(argv[2]);
    }
    if (!std::filesystem::exists(kFont) || !std::filesystem::exists(kFluidSynth)) {
        std::printf("bench_bank_zero_load: skipped, needs %s (fluid-soundfont-gm) and %s (fluidsynth)\n", kFont,
                    kFluidSynth);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bool ok = Compare("FluidR3", kFont, kFont, rounds);
    {
        testsupport::ScratchFolder folder;
        const auto sbk = folder.Path() / "LARGE.SBK";
        const auto sf2 = folder.Path() / "LARGE.SF2";
        WriteLargeSbk(sbk, sf2);
        ok = Compare("A 64 MB SBK bank", sbk.string(), sf2.string(), rounds) && ok;
    }
    std::printf("(medians of %d interleaved rounds)\n", rounds);
    return ok ? 0 : 1;
}
