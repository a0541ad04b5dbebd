#pragma once
// Where the card's sound goes, chosen by SBWIN.INI "AWE32" "Audio": "auto" (the default: PipeWire
// or PulseAudio, then ALSA, then JACK), one FluidSynth driver by name, "none", or "file:<path>" to
// record everything the card plays into a WAV file (a DOS path or a host path). A missing sound
// device is not a failure of the card: it plays into nothing and says so in its status.
#include "fluid_handles.h"
#include "synth_engine.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace card::synth {

struct AudioSetting {
    enum class Kind { Auto, Driver, None, File };
    Kind kind = Kind::Auto;
    std::string driver; // Kind::Driver, lower case
    std::string file;   // Kind::File: the path as written
};

// Blanks and case do not matter in the keywords; an empty text is "auto".
AudioSetting ParseAudioSetting(std::string_view text);
// The drivers "auto" tries, in order.
std::vector<std::string> AutoDrivers();

class AudioOutput {
public:
    AudioOutput() = default;
    // Starts the output for the engine. Never throws and never waits for a device that does not
    // answer beyond what its driver takes to refuse.
    AudioOutput(SynthEngine& engine, const AudioSetting& setting);

    bool Running() const { return driver_ != nullptr; }
    // The driver that plays ("pulseaudio", "file", ...), "" when none does.
    const std::string& Driver() const { return driverName_; }
    // One line for the card's status: what plays where, or why nothing plays.
    const std::string& Status() const { return status_; }

private:
    // "" when the driver plays, else why it does not.
    std::string TryDriver(SynthEngine& engine, const std::string& name);

    FluidAudioDriver driver_;
    std::string driverName_;
    std::string status_;
};

} // namespace card::synth
