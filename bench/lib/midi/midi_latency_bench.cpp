// How long a message takes from AWEMIDISEND to the loopback device, and from the loopback's input to
// the registered window. Each iteration is timed on its own; the median is reported as a counter.
#include "lib/exports/talmiron.h"
#include "platform/messages.h"
#include "platform/midi.h"
#include "platform/profile.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Both benchmarks call this, but the static locals are set up once, in the order declared: the
// scratch folder has to exist before the profile strings are written.
void UseLoopbackInTemporaryWindowsDirectory() {
    static const testsupport::ScratchFolder scratch; // removed, and the variables given back, at exit
    static const bool done = [] {
        platform::WritePrivateProfileString("MIDI", "Mapper", "loopback", "SYSTEM.INI");
        platform::WritePrivateProfileString("MIDI", "Input", "loopback", "SYSTEM.INI");
        return true;
    }();
    (void)done;
}

// Sorts the caller's vector in place, so the order of the iterations is lost. With 200 timings the
// median is element 100 and the 99th percentile element 198; a single timing serves as both.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_SendToLoopback(benchmark::State& state) {
    UseLoopbackInTemporaryWindowsDirectory();
    if (AWEMIDI(1) != 1) {
        state.SkipWithError("MIDI did not open");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        // The count is taken before the send. Taken after it, a message that had already arrived
        // would be included, and the loop below would wait for another.
        const uint64_t before = platform::LoopbackSentCount();
        const auto start = Clock::now();
        AWEMIDISEND(0x90, 60, 100);
        // Spins rather than sleeps, so that no wake-up delay is added to the measured time.
        while (platform::LoopbackSentCount() == before) {
        }
        const auto end = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    AWEMIDI(0);
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SendToLoopback);

// Counts MM_MIM_DATA arrivals, as the Qt sink would queue them.
class CountingWindow : public platform::MessageSink {
public:
    // The release increment pairs with the acquire loads in the benchmark loop, so the count can
    // be raised on another thread than the one waiting. Other messages leave it unchanged and
    // cannot end a wait early.
    void Queue(const platform::PostedMessage& message) override {
        if (message.message == platform::MM_MIM_DATA) {
            arrived.fetch_add(1, std::memory_order_release);
        }
    }
    std::atomic<uint64_t> arrived{0};
};

void BM_LoopbackInputToWindow(benchmark::State& state) {
    UseLoopbackInTemporaryWindowsDirectory();
    CountingWindow window;
    const auto handle = platform::RegisterWindow(&window);
    const uint16_t previous = AWEREGISTERHANDLE(handle, 1);
    if (AWEMIDI(1) != 1) {
        state.SkipWithError("MIDI did not open");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const uint64_t before = window.arrived.load(std::memory_order_acquire);
        const auto start = Clock::now();
        platform::LoopbackInject(0x00403C90);
        while (window.arrived.load(std::memory_order_acquire) == before) {
        }
        const auto end = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // MIDI is closed first, then the earlier handle is put back, and the window is unregistered
    // while the sink, a local of this function, still exists.
    AWEMIDI(0);
    AWEREGISTERHANDLE(previous, 1);
    platform::UnregisterWindow(handle);
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_LoopbackInputToWindow);

} // namespace

BENCHMARK_MAIN();
