// `kestravo --render BANK.AWB SONG.MID OUT.WAV` against `fluidsynth -F OUT.WAV -ni FONT SONG`: a
// three-minute General MIDI song made here (sixteen channels: chords, a bass line, a melody and
// drums, up to a hundred voices at once), FluidR3 as bank 0 and as FluidSynth's font, the whole
// process each time (start, font, rendering, file), run in turns in the same run; medians. Goal:
// the program renders at least twice as fast as FluidSynth's program. FluidSynth is timed as it
// starts by default and with synth.cpu-cores set as the program sets it, so the ratio says where
// the difference comes from.
//   bench_song_render [rounds]          (default 5)
// Skips (exit 0) when FluidR3_GM.sf2 (fluid-soundfont-gm) or the fluidsynth program is absent.
#include "tests/support/scratch_folder.h"
#include "tests/support/smf_builder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::Short;
constexpr const char* kFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kFluidSynth = "/usr/bin/fluidsynth";
constexpr uint32_t kSongMs = 180000;

// Sixteen channels over three minutes: a chord every half second on four channels (held a second),
// a bass note every quarter second, a melody of eighths on three channels, and drums on channel 10.
testsupport::SmfBuilder Song() {
    testsupport::SmfBuilder song;
    const uint8_t programs[16] = {0, 48, 49, 19, 32, 73, 56, 65, 24, 0, 11, 4, 88, 89, 52, 61};
    for (uint8_t channel = 0; channel < 16; ++channel) {
        song.At(0, Short(0xC0 | channel, programs[channel]))
            .At(0, Short(0xB0 | channel, 7, 90))
            .At(0, Short(0xB0 | channel, 91, 40));
    }
    const int chord[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (uint32_t t = 0; t + 1000 < kSongMs; t += 500) {
        const int* notes = chord[(t / 2000) % 4];
        for (uint8_t channel : {1, 2, 3, 11}) {
            for (int n = 0; n < 3; ++n) {
                const auto key = static_cast<uint8_t>(notes[n] + (channel == 11 ? 12 : 0));
                song.At(t, Short(0x90 | channel, key, 70)).At(t + 990, Short(0x80 | channel, key, 0));
            }
        }
    }
    for (uint32_t t = 0; t + 250 < kSongMs; t += 250) {
        const auto bass = static_cast<uint8_t>(chord[(t / 2000) % 4][0] - 24 + (t / 250 % 2) * 7);
        song.At(t, Short(0x94, bass, 100)).At(t + 240, Short(0x84, bass, 0));
    }
    for (uint32_t t = 0, step = 0; t + 125 < kSongMs; t += 125, ++step) {
        for (uint8_t channel : {0, 5, 8}) {
            const auto key = static_cast<uint8_t>(72 + (step * (channel + 3)) % 12);
            song.At(t, Short(0x90 | channel, key, 90)).At(t + 120, Short(0x80 | channel, key, 0));
        }
        song.At(t, Short(0x99, step % 2 ? 42 : 36, 100)).At(t + 100, Short(0x89, step % 2 ? 42 : 36, 0));
        if (step % 4 == 2) {
            song.At(t, Short(0x99, 38, 110)).At(t + 100, Short(0x89, 38, 0));
        }
    }
    for (uint8_t channel : {6, 7, 10, 12, 13, 14, 15}) { // long pads and swells
        for (uint32_t t = 0; t + 4000 < kSongMs; t += 4000) {
            const auto key = static_cast<uint8_t>(chord[(t / 2000) % 4][channel % 3] - 12);
            song.At(t, Short(0x90 | channel, key, 60)).At(t + 3900, Short(0x80 | channel, key, 0));
        }
    }
    return song;
}

// Wall time of one run of the command, nullopt when it failed.
std::optional<double> Time(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const std::string& each : environment) {
            putenv(const_cast<char*>(each.c_str()));
        }
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& each : command) {
            argv.push_back(const_cast<char*>(each.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Seconds(const fs::path& wav) {
    return static_cast<double>(fs::file_size(wav) - 44) / 4.0 / 44100.0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!fs::exists(kFont) || !fs::exists(kFluidSynth)) {
        std::printf("bench_song_render: skipped, needs %s (fluid-soundfont-gm) and %s (fluidsynth)\n", kFont,
                    kFluidSynth);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testsupport::ScratchFolder home;
    fs::create_directories(home.Path() / "windows");
    Song().WriteTo(home.Path() / "SONG.MID");
    std::ofstream(home.Path() / "BANK.AWB", std::ios::binary) << "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n";
    const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "kestravo").string();
    const std::vector<std::string> environment = {"HOME=" + home.Path().string(),
                                                  "WINDIR=" + (home.Path() / "windows").string(),
                                                  std::string("KESTRAVO_GM_SOUNDFONT=") + kFont};
    const std::string song = (home.Path() / "SONG.MID").string();
    const std::string ours = (home.Path() / "OURS.WAV").string();
    const std::string theirs = (home.Path() / "THEIRS.WAV").string();
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 6);
    const std::vector<std::string> render = {program, "--render", (home.Path() / "BANK.AWB").string(), song, ours};
    const std::vector<std::string> fluid = {kFluidSynth, "-ni", "-F", theirs, kFont, song};
    std::vector<std::string> fluidCores = {kFluidSynth, "-ni", "-o", "synth.cpu-cores=" + std::to_string(cores),
                                           "-F", theirs, kFont, song};
    std::vector<double> renderTimes, fluidTimes, fluidCoresTimes;
    for (int round = 0; round < rounds; ++round) {
        const auto a = Time(render, environment);
        const auto b = Time(fluid, {});
        const auto c = Time(fluidCores, {});
        if (!a || !b || !c) {
            std::printf("bench_song_render: %s failed\n", !a ? "kestravo --render" : "fluidsynth -F");
            return 1;
        }
        renderTimes.push_back(*a);
        fluidTimes.push_back(*b);
        fluidCoresTimes.push_back(*c);
    }
    const double length = Seconds(ours);
    const double speed = Median(fluidTimes) / Median(renderTimes);
    std::printf("a %.0f s General MIDI song with FluidR3 (%.0f s of sound written by fluidsynth):\n", length,
                Seconds(theirs));
    std::printf("  kestravo --render: %.2f s (%.1fx real time, %d render threads)\n", Median(renderTimes),
                length / Median(renderTimes), cores);
    std::printf("  fluidsynth -F: %.2f s (%.1fx real time); fluidsynth -F with synth.cpu-cores=%d: %.2f s\n",
                Median(fluidTimes), length / Median(fluidTimes), cores, Median(fluidCoresTimes));
    std::printf("  speed against fluidsynth -F: %.2fx (goal >= 2.0x: %s); against it with the same cores: %.2fx\n",
                speed, speed >= 2.0 ? "met" : "NOT met", Median(fluidCoresTimes) / Median(renderTimes));
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("(medians of %d rounds taken in turns; %u cores, load average %.1f at the end)\n", rounds,
                std::thread::hardware_concurrency(), load[0]);
    return 0;
}
