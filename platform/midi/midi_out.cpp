#include "platform/midi.h"
#include "platform/midi/device_targets.h"
#include "platform/midi/midi_handles.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {
struct Outputs {
    std::mutex mutex;
    std::unordered_map<uint16_t, std::shared_ptr<midi::OutputPort>> open;
};

Outputs& Table() {
    // Never destroyed: a sequencer still playing at exit closes its output while statics go away.
    static auto* outputs = new Outputs;
    return *outputs;
}

std::shared_ptr<midi::OutputPort> Find(uint16_t handle) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.open.find(handle);
    return found == table.open.end() ? nullptr : found->second;
}
} // namespace

int MidiOutGetNumDevs() {
    return static_cast<int>(midi::OutputTargets().size());
}

std::string MidiOutGetDevName(int device) {
    return midi::TargetOf(midi::OutputTargets(), device);
}

uint32_t MidiOutOpen(int device, uint16_t* handle) {
    if (handle == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    std::string target = device == kMidiMapper ? midi::MapperTarget() : MidiOutGetDevName(device);
    if (target.empty()) {
        return MMSYSERR_BADDEVICEID;
    }
    auto opened = midi::OpenOutputTarget(target);
    if (opened.port == nullptr) {
        return opened.error;
    }
    const uint16_t newHandle = midi::AcquireHandle();
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.open[newHandle] = std::move(opened.port);
    *handle = newHandle;
    return MMSYSERR_NOERROR;
}

void MidiOutClose(uint16_t handle) {
    std::shared_ptr<midi::OutputPort> port;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        const auto found = table.open.find(handle);
        if (found == table.open.end()) {
            return;
        }
        port = std::move(found->second);
        table.open.erase(found);
    }
    midi::ReleaseHandle(handle);
    // The port itself (a file, a host client) goes away here, outside the table's lock.
}

uint32_t MidiOutShortMsg(uint16_t handle, uint32_t message) {
    const auto port = Find(handle);
    if (port == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    port->Send(message);
    return MMSYSERR_NOERROR;
}

} // namespace platform
