#include "platform/midi.h"
#include "platform/midi/device_targets.h"
#include "platform/midi/midi_handles.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// What the device's thread reads on every delivery; it never takes the table's lock.
struct Delivery {
    uint16_t handle = 0;
    WindowHandle window = 0;
    std::atomic<bool> started{false};
};

struct OpenInput {
    std::string target;
    std::shared_ptr<Delivery> delivery;
    std::unique_ptr<midi::InputPort> port;
};

struct Inputs {
    std::mutex mutex;
    std::unordered_map<uint16_t, OpenInput> open;
    std::unordered_set<std::string> held; // targets open right now
};

Inputs& Table() {
    // Never destroyed: a sequencer still playing at exit closes its output while statics go away.
    static auto* inputs = new Inputs;
    return *inputs;
}

std::shared_ptr<Delivery> FindDelivery(uint16_t handle) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.open.find(handle);
    return found == table.open.end() ? nullptr : found->second.delivery;
}

} // namespace

int MidiInGetNumDevs() {
    return static_cast<int>(midi::InputTargets().size());
}

std::string MidiInGetDevName(int device) {
    return midi::TargetOf(midi::InputTargets(), device);
}

uint32_t MidiInOpen(int device, uint16_t* handle, WindowHandle callbackWindow, intptr_t) {
    if (handle == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    const std::string target = MidiInGetDevName(device);
    if (target.empty()) {
        return MMSYSERR_BADDEVICEID;
    }
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        if (!table.held.insert(target).second) {
            return MMSYSERR_ALLOCATED;
        }
    }
    auto delivery = std::make_shared<Delivery>();
    delivery->handle = midi::AcquireHandle();
    delivery->window = callbackWindow;
    auto opened = midi::OpenInputTarget(target, [delivery](uint32_t message) {
        if (delivery->started.load(std::memory_order_acquire) && delivery->window != 0) {
            PostMessage(delivery->window, MM_MIM_DATA, delivery->handle, static_cast<intptr_t>(message));
        }
    });
    if (opened.port == nullptr) {
        midi::ReleaseHandle(delivery->handle);
        std::lock_guard lock(table.mutex);
        table.held.erase(target);
        return opened.error;
    }
    {
        std::lock_guard lock(table.mutex);
        table.open[delivery->handle] = OpenInput{target, delivery, std::move(opened.port)};
    }
    *handle = delivery->handle;
    if (callbackWindow != 0) {
        PostMessage(callbackWindow, MM_MIM_OPEN, delivery->handle, 0);
    }
    return MMSYSERR_NOERROR;
}

uint32_t MidiInStart(uint16_t handle) {
    const auto delivery = FindDelivery(handle);
    if (delivery == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    delivery->started.store(true, std::memory_order_release);
    return MMSYSERR_NOERROR;
}

uint32_t MidiInStop(uint16_t handle) {
    const auto delivery = FindDelivery(handle);
    if (delivery == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    delivery->started.store(false, std::memory_order_release);
    return MMSYSERR_NOERROR;
}

uint32_t MidiInClose(uint16_t handle) {
    OpenInput closing;
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        const auto found = table.open.find(handle);
        if (found == table.open.end()) {
            return MMSYSERR_INVALHANDLE;
        }
        closing = std::move(found->second);
        table.open.erase(found);
    }
    // Ending the port waits for a delivery in progress, so MM_MIM_CLOSE is the last message posted.
    closing.delivery->started.store(false, std::memory_order_release);
    closing.port.reset();
    {
        std::lock_guard lock(table.mutex);
        table.held.erase(closing.target);
    }
    midi::ReleaseHandle(handle);
    if (closing.delivery->window != 0) {
        PostMessage(closing.delivery->window, MM_MIM_CLOSE, handle, 0);
    }
    return MMSYSERR_NOERROR;
}

} // namespace platform
