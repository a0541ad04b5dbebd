// A burst of 1,000 notes arriving at the platform's MIDI input (the loopback, from a thread of its
// own as the host port delivers them) in the running program with the real TALMIRON and the
// simulated card, shown on the open virtual keyboard. For every note: the time from its arrival to
// the first paint of its key after it, which shows that note or a later one of the same key. Each
// note changes its key's colour (the keys are held and released in turn), so each one needs a paint.
// Also the longest stall of the event loop during the burst, seen by a 1 ms timer, and the processor
// time the user-interface thread spent on the burst (handling and painting), which a busy machine
// does not stretch the way it stretches waiting times.
// Bank 0 is FluidR3 (148 MB) where it is installed, and every burst starts with a reload of it
// (AWEREFRESHBANK(0) from the thread that sends the notes), so the notes arrive while the card loads
// a large font; without FluidR3 bank 0 is TimGM6mb and no reload runs (said in the output).
//   bench_keyboard_notes [bursts]          (default 5 bursts; goal: every note painted within 16 ms)
// The waits include the scheduler's: on a machine busy with other work, `chrt -f 20 bench_keyboard_notes`
// shows the program's own latency.
#include "app/panels/keyboard/qt/piano_key.h"
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/midi.h"
#include "platform/profile.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNotes = 1000;
constexpr int kLowestNote = 60; // root key C4
constexpr double kGoalMs = 16.0;
constexpr int kSettleMs = 200; // after the last note: time for it to be handled and painted
constexpr const char* kLargeFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kSmallFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
using RefreshBank = int32_t(int16_t);

// Remembers when each key was painted.
class PaintClock : public QObject {
public:
    std::array<std::vector<Clock::time_point>, kestravo::kKeyCount> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints[static_cast<size_t>(watched->property("key").toInt())].push_back(Clock::now());
        return false;
    }
};

struct Burst {
    std::vector<double> latenciesMs; // by note
    int unpainted = 0;
    double longestStallMs = 0;
    double uiThreadCpuMs = 0;
};

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Burst RunBurst(PaintClock& clock, int burst, RefreshBank* reloadBank0) {
    for (auto& times : clock.paints)
        times.clear();
    std::vector<Clock::time_point> arrivals(kNotes);

    Burst result;
    const double cpuAtStart = ThreadCpuMs();
    Clock::time_point lastTick = Clock::now();
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        result.longestStallMs = std::max(result.longestStallMs,
                                         std::chrono::duration<double, std::milli>(now - lastTick).count());
        lastTick = now;
    });
    ticks.start();

    // The event loop runs (and sleeps when idle) until the notes were sent and had time to be shown.
    QEventLoop loop;
    std::thread sender([&] {
        if (reloadBank0 != nullptr) {
            reloadBank0(0);
        }
        for (int i = 0; i < kNotes; ++i) {
            const int key = i % kestravo::kKeyCount;
            // Odd bursts start with the keys released, so every note changes its key.
            const bool held = ((i / kestravo::kKeyCount) + burst) % 2 == 0;
            const uint32_t message = 0x90 | static_cast<uint32_t>(kLowestNote + key) << 8 |
                                     static_cast<uint32_t>(held ? 100 : 0) << 16;
            arrivals[static_cast<size_t>(i)] = Clock::now();
            platform::LoopbackInject(message);
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit); },
            Qt::QueuedConnection);
    });
    loop.exec();
    sender.join();
    ticks.stop();
    result.uiThreadCpuMs = ThreadCpuMs() - cpuAtStart;

    for (int i = 0; i < kNotes; ++i) {
        const auto& paints = clock.paints[static_cast<size_t>(i % kestravo::kKeyCount)];
        const auto painted = std::lower_bound(paints.begin(), paints.end(), arrivals[static_cast<size_t>(i)]);
        if (painted == paints.end()) {
            ++result.unpainted;
            continue;
        }
        result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(*painted - arrivals[static_cast<size_t>(i)]).count());
    }
    return result;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(values.size())))];
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    const int bursts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const bool large = std::filesystem::exists(kLargeFont);
    qputenv("KESTRAVO_GM_SOUNDFONT", large ? kLargeFont : kSmallFont);
    std::printf("bank 0: %s%s\n", large ? kLargeFont : kSmallFont,
                large ? ", reloaded as each burst starts" : " (FluidR3 is not installed: no reload of a large font)");
    QTemporaryDir home;
    if (const QString problem = kestravo::ui::PrepareUnattendedHome(home.path());
        !home.isValid() || !problem.isEmpty()) {
        std::fprintf(stderr, "bench_keyboard_notes: %s\n", qPrintable(problem));
        return 1;
    }
    // The notes come in through the loopback input; the keyboard's output stays on the card.
    platform::WritePrivateProfileString("MIDI", "Input", "loopback", "SYSTEM.INI");
    kestravo::ui::UnattendedPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok() || !session.Start({}) ||
        !kestravo::ui::WaitForFirstActivation(session.window(), 10000)) {
        std::fprintf(stderr, "bench_keyboard_notes: the program did not start\n");
        return 1;
    }
    session.window().keyboard().OpenKeyboard();
    kestravo::ui::KeyboardForm* keyboard = session.window().keyboardForm();
    if (keyboard == nullptr) {
        std::fprintf(stderr, "bench_keyboard_notes: the keyboard did not open (MIDI off?)\n");
        return 1;
    }
    // The program's own TALMIRON, already loaded from the output folder.
    RefreshBank* reloadBank0 = nullptr;
    if (large) {
        const auto library = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libtalmiron.so";
        if (void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            reloadBank0 = reinterpret_cast<RefreshBank*>(dlsym(loaded, "AWEREFRESHBANK"));
        }
        if (reloadBank0 == nullptr) {
            std::fprintf(stderr, "bench_keyboard_notes: TALMIRON is not loaded from %s\n", library.c_str());
            return 1;
        }
    }
    PaintClock clock;
    for (int k = 0; k < kestravo::kKeyCount; ++k) {
        keyboard->key(k)->setProperty("key", k);
        keyboard->key(k)->installEventFilter(&clock);
    }
    QCoreApplication::processEvents();

    std::vector<double> all;
    double worstStall = 0;
    int unpainted = 0;
    for (int burst = 0; burst < bursts; ++burst) {
        const Burst result = RunBurst(clock, burst, reloadBank0);
        all.insert(all.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        worstStall = std::max(worstStall, result.longestStallMs);
        unpainted += result.unpainted;
        std::printf(
            "burst %d: %d notes, median %6.2f ms, max %6.2f ms, %d unpainted, longest stall %6.2f ms, "
            "UI thread busy %5.2f ms\n",
            burst + 1, kNotes, Percentile(result.latenciesMs, 0.5),
            *std::max_element(result.latenciesMs.begin(), result.latenciesMs.end()), result.unpainted,
            result.longestStallMs, result.uiThreadCpuMs);
    }
    const double worst = *std::max_element(all.begin(), all.end());
    std::printf("arrival to paint over %zu notes: median %.2f ms, p99 %.2f ms, max %.2f ms (goal %.0f ms); "
                "longest stall %.2f ms\n",
                all.size(), Percentile(all, 0.5), Percentile(all, 0.99), worst, kGoalMs, worstStall);
    const bool met = unpainted == 0 && worst <= kGoalMs;
    std::printf("%s\n", met ? "goal met" : "goal missed");
    return met ? 0 : 1;
}
