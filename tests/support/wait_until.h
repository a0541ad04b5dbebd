#pragma once
// Waiting in tests on a condition, never on the clock: the condition is polled until it holds.
// The limit only ends a wait whose condition never comes (a fault), so it is long and never a
// measure of speed; a test that needs "nothing happened" waits for a later event that must follow.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline constexpr std::chrono::milliseconds kConditionLimit{30000};

// True as soon as `condition` holds; false when it still does not after `limit`. `between` runs
// between two polls (a Qt test passes one that processes events; others just yield).
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = kConditionLimit,
                      const std::function<void()>& between = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (between)
            between();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace testsupport
