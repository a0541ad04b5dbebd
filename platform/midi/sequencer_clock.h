#pragma once
// The clock that paces the sequencer's timing thread: real time unless a test has set its own.
#include "platform/sequencer.h"

#include <memory>

namespace platform::midi {

// The clock set by SetSequencerClock, else a new real-time clock for one playback.
std::shared_ptr<SequencerClock> ClockForPlayback();

} // namespace platform::midi
