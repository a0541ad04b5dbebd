// Time from the start of a fresh process to the end of the main window's first activation, with the
// real TALMIRON and the simulated card, on Qt's offscreen platform. The benchmark starts itself as a
// child process for every run; the child does what the program does at start and reports the time
// since the parent started it (both read the same monotonic clock).
//   bench_app_start [runs]          (default 10 runs; goal: 300 ms)
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 300.0;

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The child: the start of the program, timed from `startedNs`.
int RunChild(int argc, char* argv[], long long startedNs) {
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    kestravo::ui::UnattendedPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok()) {
        prompts.ShowMessage(session.error());
        return 1;
    }
    if (!session.Start({}) || !kestravo::ui::WaitForFirstActivation(session.window(), 10000))
        return 1;
    std::printf("%lld\n", NowNs() - startedNs);
    return 0;
}

// Starts the child and reads the nanoseconds it reports; negative on failure.
double TimeOneStart(const std::string& self) {
    const std::string started = std::to_string(NowNs());
    FILE* output = nullptr;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char childFlag[] = "--child";
    std::vector<char*> arguments{const_cast<char*>(self.c_str()), childFlag,
                                 const_cast<char*>(started.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    long long elapsedNs = -1;
    if (spawned == 0 && (output = fdopen(pipeEnds[0], "r")) != nullptr) {
        if (std::fscanf(output, "%lld", &elapsedNs) != 1)
            elapsedNs = -1;
        std::fclose(output);
    } else {
        close(pipeEnds[0]);
    }
    int status = 0;
    if (spawned == 0)
        waitpid(child, &status, 0);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(elapsedNs) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--child")
        return RunChild(argc, argv, std::atoll(argv[2]));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::string self;
    QTemporaryDir home;
    {
        // The private home is made once; every child inherits it through the environment.
        QCoreApplication setup(argc, argv);
        self = QCoreApplication::applicationFilePath().toStdString();
        const QString problem = kestravo::ui::PrepareUnattendedHome(home.path());
        if (!home.isValid() || !problem.isEmpty()) {
            std::fprintf(stderr, "bench_app_start: %s\n", qPrintable(problem));
            return 1;
        }
    }
    std::vector<double> times;
    for (int run = 1; run <= runs; ++run) {
        const double ms = TimeOneStart(self);
        if (ms < 0) {
            std::fprintf(stderr, "bench_app_start: run %d did not reach the end of the first activation\n",
                         run);
            return 1;
        }
        std::printf("run %2d: %7.1f ms%s\n", run, ms, run == 1 ? " (first start in a fresh home)" : "");
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("start to end of first activation: median %.1f ms, min %.1f ms, max %.1f ms over %d runs "
                "(goal <= %.0f ms: %s)\n",
                median, times.front(), times.back(), runs, kGoalMs, median <= kGoalMs ? "met" : "NOT met");
    return 0;
}
