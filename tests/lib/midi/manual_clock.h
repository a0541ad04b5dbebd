#pragma once
// A sequencer clock that the test moves forward by hand: the timing thread plays exactly the blocks
// that fit into the time given, and Advance returns once it has played them.
#include "platform/sequencer.h"
#include "tests/support/wait_until.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace miditest {

class ManualClock : public platform::SequencerClock {
public:
    bool WaitForNextBlock(uint32_t blockMicros) override {
        std::unique_lock lock(mutex_);
        waitingFor_ = blockMicros;
        changed_.notify_all();
        changed_.wait(lock, [&] { return cancelled_ || budget_ >= blockMicros; });
        waitingFor_ = 0;
        if (cancelled_) {
            return false;
        }
        budget_ -= blockMicros;
        elapsed_ += blockMicros;
        return true;
    }
    void Cancel() override {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }
    void Ended() override {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    void Reset() override {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
        ended_ = false;
        budget_ = 0;
        elapsed_ = 0;
    }

    // Gives the timing thread `micros` more time and waits until it has used what fits into it.
    // Returns false when the thread stopped asking (the song ended or the device closed).
    bool Advance(uint64_t micros) {
        std::unique_lock lock(mutex_);
        budget_ += micros;
        changed_.notify_all();
        changed_.wait_for(lock, testsupport::kConditionLimit,
                          [&] { return ended_ || (waitingFor_ != 0 && budget_ < waitingFor_); });
        return !ended_;
    }
    // The song time the thread has been allowed to play.
    uint64_t ElapsedMicros() {
        std::lock_guard lock(mutex_);
        return elapsed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t budget_ = 0;
    uint64_t elapsed_ = 0;
    uint32_t waitingFor_ = 0;
    bool cancelled_ = false;
    bool ended_ = false;
};

} // namespace miditest
