/*
 * Supplies the clock that spaces the player's blocks: the one set through SetSequencerClock, or
 * else a new real-time clock. A timing thread sits in WaitForNextBlock while another thread may
 * call Cancel, with the clock's mutex guarding the state they share. A cancelled clock refuses
 * further blocks until Reset.
 */
#include "platform/midi/sequencer_clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::midi {

namespace {

using Clock = std::chrono::steady_clock;

// Blocks follow each other at their nominal length; after a long stall (a suspended machine) the clock
// starts afresh instead of rushing through the missed part of the song.
class RealTimeClock : public SequencerClock {
public:
    // The first call returns at once. Later deadlines are counted from the previous deadline, not
    // from the wake-up, so delays do not add up: with 10 ms blocks, waking 3 ms late leaves 7 ms
    // to the next one.
    bool WaitForNextBlock(uint32_t blockMicros) override {
        std::unique_lock lock(mutex_);
        const auto now = Clock::now();
        if (!started_ || now - next_ > kLongestStall) {
            started_ = true;
            next_ = now;
        }
        // The condition is tested before sleeping too, so a Cancel that came before this call is
        // not missed.
        woken_.wait_until(lock, next_, [this] { return cancelled_; });
        next_ += std::chrono::microseconds(blockMicros);
        return !cancelled_;
    }
    void Cancel() override {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        woken_.notify_all();
    }
    void Reset() override {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
        started_ = false;
    }

private:
    static constexpr auto kLongestStall = std::chrono::milliseconds(200);
    std::mutex mutex_;
    std::condition_variable woken_;
    Clock::time_point next_;
    bool started_ = false;
    bool cancelled_ = false;
};

std::mutex& SetClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SequencerClock>& SetClock() {
    static std::shared_ptr<SequencerClock> clock;
    return clock;
}

} // namespace

std::shared_ptr<SequencerClock> ClockForPlayback() {
    std::lock_guard lock(SetClockMutex());
    if (SetClock() != nullptr) {
        return SetClock();
    }
    return std::make_shared<RealTimeClock>();
}

} // namespace platform::midi

namespace platform {

void SetSequencerClock(std::shared_ptr<SequencerClock> clock) {
    std::lock_guard lock(midi::SetClockMutex());
    midi::SetClock() = std::move(clock);
}

} // namespace platform
