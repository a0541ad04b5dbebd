#include "platform/midi/midi_handles.h"

#include "platform/midi.h"

#include <mutex>
#include <unordered_set>

namespace platform::midi {

namespace {
struct Handles {
    std::mutex mutex;
    std::unordered_set<uint16_t> used;
    uint16_t next = 1;
};

Handles& State() {
    // Never destroyed: a sequencer still playing at exit closes its output while statics go away.
    static auto* handles = new Handles;
    return *handles;
}
} // namespace

uint16_t AcquireHandle() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    while (state.next == 0 || state.used.count(state.next) != 0) {
        ++state.next;
    }
    state.used.insert(state.next);
    return state.next++;
}

void ReleaseHandle(uint16_t handle) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.used.erase(handle);
}

} // namespace platform::midi

namespace platform {

size_t OpenMidiHandleCount() {
    auto& state = midi::State();
    std::lock_guard lock(state.mutex);
    return state.used.size();
}

} // namespace platform
