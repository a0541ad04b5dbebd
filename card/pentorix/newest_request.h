#pragma once
// Hands the newest path from the MIDI input's thread to the driver's worker without a lock: three
// fixed buffers that the two sides swap through one atomic index. A path put before the worker took
// the one before it replaces that one: the newest request wins, older ones waiting are dropped.
#include "card/pentorix/switch_reader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pentorix {

class NewestRequest {
public:
    // The input's thread: never waits, never allocates. path has at most kMaxPathLength bytes.
    void Put(std::span<const uint8_t> path);
    // The worker: the path put last, if one was put since the last Take.
    std::optional<std::string> Take();
    // The worker: waits until the count of puts and wakes differs from `seen`; returns the new count.
    uint32_t WaitAfter(uint32_t seen);
    // Any thread: ends a wait (the worker's stop).
    void Wake();

private:
    struct Buffer {
        size_t length = 0;
        std::array<uint8_t, kMaxPathLength> bytes{};
    };
    static constexpr uint8_t kFresh = 4; // in middle_: the middle buffer holds a path not yet taken
    static constexpr uint8_t kIndex = 3;

    std::array<Buffer, 3> buffers_;
    uint8_t back_ = 0;  // the input's
    uint8_t front_ = 1; // the worker's
    std::atomic<uint8_t> middle_{2};
    std::atomic<uint32_t> changes_{0};
};

} // namespace pentorix
