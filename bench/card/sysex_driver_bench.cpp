// The SysEx driver under load: how many bank-switch messages its MIDI-thread side takes per second,
// and what a flood of 10,000 messages a second for 60 seconds (600,000 messages, each naming another
// bank, among foreign SysEx) leaves behind: the requests made, the texts kept, the growth of the
// process's resident memory.
#include "card/pentorix/bank_switch_driver.h"
#include "tests/support/scratch_folder.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> SwitchTo(const std::string& path) {
    std::vector<uint8_t> bytes;
    bytes.reserve(path.size() + 5);
    for (const uint8_t byte : {0xF0, 0x41, 0x57, 0x45}) {
        bytes.push_back(byte);
    }
    for (const char c : path) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    bytes.push_back(0xF7);
    return bytes;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

pentorix::SwitchFormat DefaultFormat() {
    return *pentorix::ParseSwitchFormat(pentorix::kDefaultPrev, pentorix::kDefaultPost);
}

// One message of a typical path, in the 3-byte packets of a slow MIDI line.
void BM_ReceiveSwitchMessage(benchmark::State& state) {
    testsupport::ScratchFolder home;
    home.SetEnvironment("HOME", home.Path().string());
    std::atomic<uint64_t> asked{0};
    pentorix::BankSwitchDriver driver(DefaultFormat(), [&](intptr_t) { asked.fetch_add(1); });
    const std::vector<uint8_t> message = SwitchTo("C:\\SONGS\\LIVE SET\\SECOND HALF.AWB");
    for (auto _ : state) {
        for (size_t at = 0; at < message.size(); at += 3) {
            driver.Receive(std::span(message).subspan(at, std::min<size_t>(3, message.size() - at)));
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_ReceiveSwitchMessage);

void BM_FloodOfAMinute(benchmark::State& state) {
    testsupport::ScratchFolder home;
    home.SetEnvironment("HOME", home.Path().string());
    constexpr int kMessages = 600000;
    const std::vector<uint8_t> foreign = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    for (auto _ : state) {
        std::atomic<uint64_t> asked{0};
        pentorix::BankSwitchDriver driver(DefaultFormat(), [&](intptr_t) { asked.fetch_add(1); });
        // Warm up, so that the growth counts only what the flood itself keeps.
        for (int i = 0; i < 1000; ++i) {
            driver.Receive(SwitchTo("C:\\WARM" + std::to_string(i) + ".AWB"));
        }
        const long before = ResidentKilobytes();
        for (int i = 0; i < kMessages; ++i) {
            driver.Receive(foreign);
            driver.Receive(SwitchTo("C:\\BANKS\\BANK" + std::to_string(i) + ".AWB"));
        }
        state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - before);
        state.counters["requests"] = static_cast<double>(driver.counts().asked);
        state.counters["kept_texts"] = static_cast<double>(driver.counts().keptTexts);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_FloodOfAMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
