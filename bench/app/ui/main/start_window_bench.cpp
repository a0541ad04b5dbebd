// Start until the main window is mapped on an X server, KESTRAVO against qsynth with the same font:
// a fresh home for every start, FluidR3 as bank 0 (qsynth's only SoundFont), no dialogs, no sound
// device. Both run on a private Xvfb; the benchmark watches the root window for the first top-level
// window mapped. Rounds alternate the two programs, each going first in every other round; the
// medians and their ratio are printed, then the file-status calls (stat and its kin, under strace)
// each program makes before its window maps, with every file looked at more than once and how often.
//   bench_start_window [rounds]     (default 7; goal: ratio <= 1.0, each file looked at once)
#include "tests/support/run_program.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFluidR3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

int Skip(const std::string& why) {
    std::printf("bench_start_window: skipped: %s\n", why.c_str());
    return 0;
}

struct Launch {
    std::vector<std::string> arguments; // the program first
    std::vector<std::string> environment;
    fs::path folder;                    // working folder
};

pid_t Spawn(const Launch& launch, const fs::path& errors) {
    std::vector<std::string> words = launch.arguments;
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = launch.environment;
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()); error != 0) {
        std::fprintf(stderr, "bench_start_window: cannot start %s: %s\n", argv[0], std::strerror(error));
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The first top-level window mapped from now on; false when none comes within the limit.
bool WaitForMappedWindow(xcb_connection_t* x, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
            std::free(event);
            if (mapped)
                return true;
        }
        pollfd wait{xcb_get_file_descriptor(x), POLLIN, 0};
        ::poll(&wait, 1, 100);
    }
    return false;
}

void Drain(xcb_connection_t* x) {
    xcb_flush(x);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        std::free(event);
}

void End(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Milliseconds from the start to the first window mapped; negative when it never maps.
double TimeOneStart(xcb_connection_t* x, const Launch& launch) {
    Drain(x);
    const auto started = Clock::now();
    const pid_t pid = Spawn(launch, launch.folder / "errors.txt");
    if (pid < 0)
        return -1;
    const bool mapped = WaitForMappedWindow(x, std::chrono::seconds(30));
    const auto at = Clock::now();
    End(pid);
    return mapped ? std::chrono::duration<double, std::milli>(at - started).count() : -1;
}

// A fresh home for one start of each program.
Launch KestravoIn(const fs::path& home, const fs::path& program, const std::string& display) {
    fs::create_directories(home / "windows");
    fs::create_directories(home / "KESTRAVO");
    fs::copy_file(program.parent_path() / "KESTRAVO.DAT", home / "KESTRAVO" / "KESTRAVO.DAT");
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nAudio=none\r\nGM=" << kFluidR3 << "\r\n";
    // The SysEx driver on the loopback: no question about a missing PENTORIX port.
    std::ofstream(home / "windows" / "SYSTEM.INI", std::ios::binary) << "[Pentorix.drv]\r\nInput=loopback\r\n";
    return {{program.string()},
            {"HOME=" + home.string(), "WINDIR=" + (home / "windows").string(),
             "KESTRAVO_HOME=" + (home / "KESTRAVO").string(), "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
             "PATH=/usr/bin:/bin"},
            home};
}

Launch QsynthIn(const fs::path& home, const fs::path& program, const std::string& display) {
    fs::create_directories(home / ".config" / "rncbc.org");
    // The file driver where no sound device is; no MIDI input, no tray, no question at close.
    std::ofstream(home / ".config" / "rncbc.org" / "Qsynth.conf")
        << "[Settings]\nAudioDriver=file\nMidiIn=false\n\n[SoundFonts]\nSoundFont1=" << kFluidR3
        << "\nBankOffset1=0\n\n[Options]\nQueryClose=false\nSystemTray=false\n";
    return {{program.string()},
            {"HOME=" + home.string(), "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "PATH=/usr/bin:/bin"},
            home};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct StatCounts {
    long total = 0;
    std::vector<std::pair<long, std::string>> byFile; // most looked at first
};

// One start under strace, ended as soon as its window maps; the stat calls it made by then.
StatCounts CountStats(xcb_connection_t* x, Launch launch, const fs::path& strace) {
    const fs::path trace = launch.folder / "stat.trace";
    launch.arguments.insert(launch.arguments.begin(),
                            {strace.string(), "-f", "-qq", "-e", "trace=%%stat", "-o", trace.string()});
    StatCounts counts;
    if (TimeOneStart(x, launch) < 0)
        return counts;
    std::ifstream in(trace);
    std::map<std::string, long> files;
    for (std::string line; std::getline(in, line);) {
        if (line.find("resumed>") != std::string::npos || line.find("(") == std::string::npos)
            continue;
        ++counts.total;
        const auto open = line.find('"');
        const auto close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos && close > open + 1)
            ++files[line.substr(open + 1, close - open - 1)];
    }
    for (const auto& [file, count] : files)
        counts.byFile.emplace_back(count, file);
    std::sort(counts.byFile.rbegin(), counts.byFile.rend());
    return counts;
}

// The total, then every file looked at more than once with its count (the goal: none), most first.
void PrintCounts(const char* name, const StatCounts& counts, const fs::path& scratch) {
    const auto repeated = std::count_if(counts.byFile.begin(), counts.byFile.end(),
                                        [](const auto& entry) { return entry.first > 1; });
    std::printf("%s: %ld stat calls before its window, on %zu files; %ld files looked at more than once%s\n", name,
                counts.total, counts.byFile.size(), static_cast<long>(repeated), repeated > 0 ? ":" : "");
    const std::string home = scratch.string() + "/";
    for (const auto& [count, file] : counts.byFile) {
        if (count > 1) {
            // The fresh home's files by their place in it, so runs compare.
            const std::string shown = file.rfind(home, 0) == 0 ? "<home>/" + file.substr(home.size())
                                      : file + "/" == home ? "<home>"
                                                           : file;
            std::printf("  %5ld %s\n", count, shown.c_str());
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const auto xvfb = testsupport::FindProgram("Xvfb");
    const auto qsynth = testsupport::FindProgram("qsynth");
    if (!xvfb)
        return Skip("Xvfb is not installed (package xvfb)");
    if (!qsynth)
        return Skip("qsynth, the anchor, is not installed (package qsynth)");
    if (!fs::exists(kFluidR3))
        return Skip(std::string(kFluidR3) + " is not installed (package fluid-soundfont-gm)");
    const fs::path kestravo = fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";

    std::string pattern = (fs::temp_directory_path() / "kestravo-bench-window-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Skip("no scratch folder");
    const fs::path scratch = pattern;

    // A private X server; it tells its display number on a pipe.
    int displayPipe[2];
    if (::pipe(displayPipe) != 0)
        return Skip("no pipe");
    const std::string fd = std::to_string(displayPipe[1]);
    const pid_t server = Spawn({{xvfb->string(), "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                                {"PATH=/usr/bin:/bin"},
                                scratch},
                               scratch / "xvfb.txt");
    ::close(displayPipe[1]);
    char number[16] = {};
    const ssize_t got = ::read(displayPipe[0], number, sizeof number - 1);
    ::close(displayPipe[0]);
    std::string digits(number, got > 0 ? static_cast<size_t>(got) : 0);
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }),
                 digits.end());
    const std::string display = ":" + digits;
    xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
    if (server < 0 || got <= 0 || xcb_connection_has_error(x)) {
        if (server > 0)
            End(server);
        return Skip("the private X server did not start (display \"" + display + "\"; see " +
                    (scratch / "xvfb.txt").string() + ")");
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> ours, theirs;
    int failed = 0;
    for (int round = 0; round < rounds && failed == 0; ++round) {
        // The two take turns going first, so neither always starts on the other's warm caches.
        const auto startKestravo = [&] {
            return TimeOneStart(x, KestravoIn(scratch / ("k" + std::to_string(round)), kestravo, display));
        };
        const auto startQsynth = [&] {
            return TimeOneStart(x, QsynthIn(scratch / ("q" + std::to_string(round)), *qsynth, display));
        };
        double k = -1;
        double q = -1;
        if (round % 2 == 0) {
            k = startKestravo();
            q = startQsynth();
        } else {
            q = startQsynth();
            k = startKestravo();
        }
        if (k < 0 || q < 0) {
            std::fprintf(stderr, "bench_start_window: round %d: %s never mapped its window (see %s)\n", round + 1,
                         k < 0 ? "kestravo" : "qsynth", scratch.c_str());
            failed = 1;
            break;
        }
        std::printf("round %d: kestravo %7.1f ms, qsynth %7.1f ms\n", round + 1, k, q);
        ours.push_back(k);
        theirs.push_back(q);
    }
    if (failed == 0) {
        const double ratio = Median(ours) / Median(theirs);
        std::printf("start until the main window is mapped (fresh home, FluidR3 as bank 0): kestravo median "
                    "%.1f ms, qsynth (anchor, same run) %.1f ms: %.2fx (goal <= 1.0x: %s)\n",
                    Median(ours), Median(theirs), ratio, ratio <= 1.0 ? "met" : "NOT met");
        if (const auto strace = testsupport::FindProgram("strace")) {
            PrintCounts("kestravo", CountStats(x, KestravoIn(scratch / "ks", kestravo, display), *strace),
                        scratch / "ks");
            PrintCounts("qsynth", CountStats(x, QsynthIn(scratch / "qs", *qsynth, display), *strace), scratch / "qs");
        } else {
            std::printf("stat calls: skipped: strace is not installed (package strace)\n");
        }
    }
    xcb_disconnect(x);
    End(server);
    std::error_code ignored;
    if (failed == 0)
        fs::remove_all(scratch, ignored);
    return failed;
}
