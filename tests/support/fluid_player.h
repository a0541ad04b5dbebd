#pragma once
// FluidSynth without an audio driver, as an independent player of SoundFont 2 files in tests: load a
// file, choose a slot, render the sound of a key. Link PkgConfig::FLUIDSYNTH to use it.
#include <fluidsynth.h>
#include <string>
#include <vector>

namespace testsupport {

class FluidPlayer {
public:
    explicit FluidPlayer(double rate) : rate_(rate), settings_(new_fluid_settings()) {
        fluid_settings_setnum(settings_, "synth.sample-rate", rate);
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        synth_ = new_fluid_synth(settings_);
    }
    FluidPlayer(const FluidPlayer&) = delete;
    FluidPlayer& operator=(const FluidPlayer&) = delete;
    ~FluidPlayer() {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    int Load(const std::string& file) { return fluid_synth_sfload(synth_, file.c_str(), 1); }
    bool Select(int font, int bank, int program) {
        return fluid_synth_program_select(synth_, 0, font, bank, program) == FLUID_OK;
    }
    // The sound of the key held for `seconds`, after its attack.
    std::vector<float> Play(int key, double seconds) {
        fluid_synth_noteon(synth_, 0, key, 127);
        Render(0.05);
        std::vector<float> sound = Render(seconds);
        fluid_synth_noteoff(synth_, 0, key);
        Render(0.5);
        return sound;
    }

private:
    std::vector<float> Render(double seconds) {
        std::vector<float> left(static_cast<size_t>(seconds * rate_)), right(left.size());
        fluid_synth_write_float(synth_, static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
        return left;
    }
    double rate_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
};

} // namespace testsupport
