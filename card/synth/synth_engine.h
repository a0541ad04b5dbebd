#pragma once
// The card's sound engine: one FluidSynth synthesizer that plays SoundFont 2 images from memory.
// It knows nothing of banks and slots: the caller chooses the preset each channel plays. Every call
// is safe from any thread (FluidSynth's API serialises them).
#include "fluid_handles.h"
#include "fluid_log.h"
#include "memory_fonts.h"

#include <cstdint>
#include <optional>
#include <span>

namespace card::synth {

inline constexpr int kChannelCount = 16;

struct EngineOptions {
    double sampleRate = 44100.0;
    int periodFrames = 64; // the audio driver's period: the longest wait of a message for its sound
};

class SynthEngine {
public:
    explicit SynthEngine(const EngineOptions& options = {});
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    bool Ok() const { return synth_ != nullptr; }
    double SampleRate() const { return sampleRate_; }

    // FluidSynth's id of the font made from the image; nullopt when FluidSynth refuses the image.
    std::optional<int> LoadFont(const FontImage& image);
    void UnloadFont(int font);
    // The channel plays that preset from its next note on; false when the font has no such preset.
    bool Select(int channel, int font, int bank, int program);
    // The channel plays nothing from its next note on.
    void Unselect(int channel);
    // A short message (status byte lowest): notes, controllers, pressure, pitch bend, system reset.
    // Program changes and bank select are the caller's: it answers them with Select.
    void Play(uint32_t message);
    void SetEffects(uint16_t reverbType, uint16_t chorusType);
    // The next frames of the card's output; both spans have the same size.
    void Render(std::span<float> left, std::span<float> right);
    int ActiveVoices() const;

    fluid_synth_t* Synth() const { return synth_.get(); }
    fluid_settings_t* Settings() const { return settings_.get(); }

private:
    FluidLogCapture logCapture_; // first: FluidSynth's errors are kept from the start to the end
    double sampleRate_;
    FluidSettings settings_;
    FluidSynth synth_;
};

} // namespace card::synth
