#pragma once
// WaitUntil for tests with a Qt event loop: posted events, queued signals and timers are handled
// between two polls, so the condition can come from the loop itself.
#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace testsupport {

inline bool WaitUntilWithEvents(const std::function<bool()>& condition,
                                std::chrono::milliseconds limit = kConditionLimit) {
    return WaitUntil(condition, limit, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending: let the other threads go on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace testsupport
