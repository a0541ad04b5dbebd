#pragma once
// The driver at work: the bytes of its MIDI input go through the switch reader in the input's thread,
// the newest path found is handed to a worker thread of its own, which checks it, keeps its text and
// asks for the bank switch. The worker asks at most once per post interval, with the newest path
// found by then, so a flood of messages makes a few requests and holds fixed memory.
#include "card/pentorix/kept_texts.h"
#include "card/pentorix/newest_request.h"
#include "card/pentorix/switch_format.h"
#include "card/pentorix/switch_reader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

namespace pentorix {

// Hands the address of a zero-terminated path on (AWENOTIFYLOADBANK).
using NotifyLoadBank = std::function<void(intptr_t text)>;

inline constexpr std::chrono::milliseconds kPostInterval{250};

class BankSwitchDriver {
public:
    BankSwitchDriver(SwitchFormat format, NotifyLoadBank notify,
                     std::chrono::milliseconds postInterval = kPostInterval);
    // Stops the worker; no request is made after it returns.
    ~BankSwitchDriver();
    BankSwitchDriver(const BankSwitchDriver&) = delete;
    BankSwitchDriver& operator=(const BankSwitchDriver&) = delete;

    // The input's thread, one packet at a time: never waits, never allocates.
    void Receive(std::span<const uint8_t> packet);

    struct Counts {
        uint64_t found = 0;   // messages of the format
        uint64_t refused = 0; // paths that name no file on a mapped drive
        uint64_t asked = 0;   // requests handed on
        size_t keptTexts = 0;
    };
    Counts counts() const;

private:
    void Work(std::stop_token stop);
    // True when the path was asked for.
    bool Handle(const std::string& path);
    void Pause(std::stop_token stop);

    SwitchReader reader_;
    NewestRequest newest_;
    KeptTexts texts_;
    NotifyLoadBank notify_;
    std::chrono::milliseconds postInterval_;
    std::atomic<uint64_t> found_{0};
    std::atomic<uint64_t> refused_{0};
    std::atomic<uint64_t> asked_{0};
    std::atomic<size_t> keptTexts_{0};
    std::mutex pauseMutex_; // the worker's pause only, never taken by the input's thread
    std::condition_variable_any paused_;
    std::jthread worker_; // last: started after everything it uses, stopped before it goes
};

} // namespace pentorix
