#pragma once
// Named MIDI targets that components above the platform put behind the device numbers, as the card
// puts its synthesizer behind "card" (the mapper's default). A registered output or input is a
// device like the platform's own (loopback, log, host) from registration until it is withdrawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class MidiOutputPort {
public:
    virtual ~MidiOutputPort() = default;
    // Called from any thread; the port serialises its own sends.
    virtual void Send(uint32_t message) = 0;
};

// Delivers through its MidiDelivery from construction until its destructor returns; no delivery is
// in progress or pending after that.
class MidiInputPort {
public:
    virtual ~MidiInputPort() = default;
};

using MidiDelivery = std::function<void(uint32_t message)>;
// Each open of the device calls the factory; nullptr fails the open (MMSYSERR_ERROR).
using MidiOutputFactory = std::function<std::shared_ptr<MidiOutputPort>()>;
using MidiInputFactory = std::function<std::unique_ptr<MidiInputPort>(MidiDelivery delivery)>;

// Registered targets come first in the device lists, in the order registered. False when the name
// is taken (names are lower case: "card"); the platform's own names are taken.
bool RegisterMidiOutput(const std::string& name, MidiOutputFactory open);
bool RegisterMidiInput(const std::string& name, MidiInputFactory open);
// Withdraws the target: the ports opened from it are destroyed before this returns (handles still
// open take and drop messages), so the component that made them may go away afterwards.
void WithdrawMidiOutput(const std::string& name);
void WithdrawMidiInput(const std::string& name);

// A port of the host's MIDI system (an ALSA sequencer client and port, both named `name`) that other
// programs play into: it delivers every short message from its own thread while the returned object
// lives. nullptr when the host has no MIDI system or the port cannot be made.
std::unique_ptr<MidiInputPort> OpenHostMidiInputPort(const std::string& name, MidiDelivery delivery);

// Registers on construction, withdraws on destruction: the shape a component keeps while it exists.
class MidiTargetRegistration {
public:
    MidiTargetRegistration(std::string name, MidiOutputFactory open);
    MidiTargetRegistration(std::string name, MidiInputFactory open);
    ~MidiTargetRegistration();
    MidiTargetRegistration(const MidiTargetRegistration&) = delete;
    MidiTargetRegistration& operator=(const MidiTargetRegistration&) = delete;

    bool Registered() const { return registered_; }

private:
    std::string name_;
    bool output_;
    bool registered_;
};

} // namespace platform
