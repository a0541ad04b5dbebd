// Loads a full virtual bank file (257 entries, 128 wave parameter sections of 20 keys) key by key
// through GetPrivateProfileString, and compares it with Python's configparser reading the same
// file. Both sides parse the file once per run; the figure is the median of several runs.
#include "platform/profile.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 257;
constexpr int kWaveSections = 128;
constexpr int kRuns = 41;

// The AWB keys of the SoundFont parameter records a wave entry carries.
const char* const kWaveKeys[] = {
    "RootKey",    "SampleMode",    "InitialAttenuation", "FineTune",       "CoarseTune",
    "Pan",        "ReverbSend",    "ChorusSend",         "DelayVolEnv",    "AttackVolEnv",
    "HoldVolEnv", "DecayVolEnv",   "SustainVolEnv",      "ReleaseVolEnv",  "DelayModLFO",
    "FreqModLFO", "ModLfoToPitch", "InitialFilterFc",    "InitialFilterQ", "ScaleTuning",
};

struct Key {
    std::string section;
    std::string key;
    std::string value;
};

std::string ThreeDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n % 1000);
    return text;
}

// Writes the bank file as the application saves it and returns every key with its value.
std::vector<Key> WriteBankFile(const fs::path& file) {
    std::vector<Key> keys{{"AWE", "Bank", "1"},
                          {"AWE", "Reverb", "4"},
                          {"AWE", "Chorus", "2"},
                          {"AWE", "ChorusFX", ""},
                          {"AWE", "ReverbFX", "Hall 2"}};
    for (int i = 0; i < kEntries; ++i) {
        const bool wave = i < kWaveSections;
        const std::string file = wave ? "C:\\WAVES\\SAMPLE" + ThreeDigits(i) + ".WAV" : "C:\\SBK\\SYNTH.SBK";
        keys.push_back({"Instrument-List", "Instrument" + std::to_string(i + 1),
                        ThreeDigits(i % 128) + " " + ThreeDigits(1 + i / 128) + " - " + file +
                            "/Instrument " + std::to_string(i) + " [" + std::to_string(i % 128) + "]"});
    }
    for (int w = 0; w < kWaveSections; ++w) {
        const std::string section = ThreeDigits(w) + " 001 C:\\WAVES\\SAMPLE" + ThreeDigits(w) + ".WAV";
        for (int k = 0; k < 20; ++k) {
            keys.push_back(
                {section, kWaveKeys[k], k == 0 ? "60" : std::to_string((w * 37 + k * 11) % 1200 - 200)});
        }
    }
    std::ofstream out(file, std::ios::binary);
    std::string current;
    for (const auto& key : keys) {
        if (key.section != current) {
            out << (current.empty() ? "" : "\r\n") << "[" << key.section << "]\r\n";
            current = key.section;
        }
        out << key.key << "=" << key.value << "\r\n";
    }
    return keys;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run: every key read through the profile text reader's 512-character buffer. Returns the
// time in ms, or a negative value when a value came back wrong.
double ReadEveryKey(const std::vector<Key>& keys, const char* file) {
    char buffer[512];
    const auto start = std::chrono::steady_clock::now();
    bool right = true;
    for (const auto& key : keys) {
        const uint32_t copied = platform::GetPrivateProfileString(key.section.c_str(), key.key.c_str(), "",
                                                                  buffer, sizeof buffer, file);
        right = right && key.value.compare(0, std::string::npos, buffer, copied) == 0;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return right ? elapsed.count() : -1.0;
}

// Runs the configparser script without a shell and returns its median in ms (negative on failure).
double ConfigparserMilliseconds(const fs::path& file, size_t expectedKeys) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string script = CONFIGPARSER_SCRIPT;
    const std::string path = file.string();
    const std::string runs = std::to_string(kRuns);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(path.c_str()), const_cast<char*>(runs.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char chunk[256];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        output.append(chunk, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    double milliseconds = -1.0;
    size_t keys = 0;
    if (std::sscanf(output.c_str(), "%lf %zu", &milliseconds, &keys) != 2 || keys != expectedKeys) {
        return -1.0;
    }
    return milliseconds;
}

} // namespace

int main() {
    testsupport::ScratchFolder scratch;
    const fs::path root = scratch.Path();
    fs::create_directories(root / "Banks");
    scratch.SetEnvironment("HOME", root.string());
    const std::vector<Key> keys = WriteBankFile(root / "Banks" / "Bench.awb");
    // Addressed as the application does: a DOS path, in the upper case of a recent-file entry.
    const char* dosFile = "C:\\BANKS\\BENCH.AWB";

    std::vector<double> cold;
    std::vector<double> warm;
    for (int run = 0; run < kRuns; ++run) {
        platform::ForgetCachedProfiles();
        cold.push_back(ReadEveryKey(keys, dosFile)); // parses once, then every key from the cache
        warm.push_back(ReadEveryKey(keys, dosFile)); // parsed file still valid: no parse at all
    }
    const double python = ConfigparserMilliseconds(root / "Banks" / "Bench.awb", keys.size());

    if (*std::min_element(cold.begin(), cold.end()) < 0 || *std::min_element(warm.begin(), warm.end()) < 0) {
        std::fprintf(stderr, "bench_profile: a value was read back wrong\n");
        return 1;
    }
    std::printf("profile: %zu keys of a %d-entry bank file with %d wave sections, median of %d runs\n",
                keys.size(), kEntries, kWaveSections, kRuns);
    std::printf("  GetPrivateProfileString, parse + every key: %8.3f ms\n", Median(cold));
    std::printf("  GetPrivateProfileString, every key, parsed: %8.3f ms\n", Median(warm));
    if (python < 0) {
        std::fprintf(stderr, "bench_profile: python3 with configparser did not run\n");
        return 1;
    }
    std::printf("  Python configparser, parse + every key:     %8.3f ms\n", python);
    std::printf("  ratio ours / configparser: %.3f (goal <= 0.5)\n", Median(cold) / python);
    return 0;
}
