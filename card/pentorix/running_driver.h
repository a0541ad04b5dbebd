#pragma once
// The driver between DRV_ENABLE and DRV_DISABLE: TALMIRON bound, the MIDI input open, bank-switch
// requests going out through AWENOTIFYLOADBANK.
//
// Where it listens: key "Input" of section [Pentorix.drv] in SYSTEM.INI, "host" (the default, also
// "both": its own port PENTORIX on the ALSA sequencer where the host has one and on JACK where a
// server runs, which sequencers play to; with neither it cannot start, since no sequencer could
// reach it), "alsa" or "jack" for one of them, or "loopback" (the platform's loopback, which the
// program's own tests feed). The message format comes from "Prev" and "Post" of section "SysEx" in
// KESTRAVO.INI, read when it starts.
#include "card/pentorix/bank_switch_driver.h"
#include "platform/midi_targets.h"
#include "platform/modules.h"

#include <memory>

namespace pentorix {

inline constexpr const char* kHostPortName = "PENTORIX";

class RunningDriver {
public:
    // nullptr when TALMIRON, its AWENOTIFYLOADBANK or the configured input is not there.
    static std::unique_ptr<RunningDriver> Start(platform::ModuleLoader& loader);
    ~RunningDriver();
    RunningDriver(const RunningDriver&) = delete;
    RunningDriver& operator=(const RunningDriver&) = delete;

    BankSwitchDriver::Counts counts() const { return driver_->counts(); }

private:
    RunningDriver(platform::ModuleLoader& loader, platform::ModuleHandle talmiron)
        : loader_(loader), talmiron_(talmiron) {}

    platform::ModuleLoader& loader_;
    platform::ModuleHandle talmiron_;
    std::unique_ptr<BankSwitchDriver> driver_;
    std::unique_ptr<platform::MidiInputPort> input_;
};

} // namespace pentorix
