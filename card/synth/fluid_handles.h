#pragma once
// Owners of FluidSynth's objects, each released with its own delete function.
#include <fluidsynth.h>
#include <memory>

namespace card::synth {

struct FluidDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

using FluidSettings = std::unique_ptr<fluid_settings_t, FluidDeleter>;
using FluidSynth = std::unique_ptr<fluid_synth_t, FluidDeleter>;
using FluidAudioDriver = std::unique_ptr<fluid_audio_driver_t, FluidDeleter>;

} // namespace card::synth
