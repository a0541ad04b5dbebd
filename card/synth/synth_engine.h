#pragma once
// The card's sound engine: one FluidSynth synthesizer that plays SoundFont 2 images and files.
// It knows nothing of banks and slots: the caller chooses the preset each channel plays. Every call
// is safe from any thread (FluidSynth's API serialises them). FluidSynth holds a synthesizer's lock
// for the whole of a font's load, so fonts are loaded by a second synthesizer that plays nothing
// and then handed to the one that plays: notes and rendering never wait for a load.
#include "card/synth/fluid_handles.h"
#include "card/synth/fluid_log.h"
#include "card/synth/memory_fonts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace card::synth {

inline constexpr int kChannelCount = 16;

// A font loaded but not playing yet; unloaded when it goes without being adopted.
class PreparedFont {
public:
    PreparedFont(fluid_synth_t* loader, fluid_sfont_t* font) : loader_(loader), font_(font) {}
    PreparedFont(PreparedFont&& other) noexcept
        : loader_(other.loader_), font_(std::exchange(other.font_, nullptr)) {}
    PreparedFont& operator=(PreparedFont&& other) noexcept {
        std::swap(loader_, other.loader_);
        std::swap(font_, other.font_);
        return *this;
    }
    ~PreparedFont();
    // Its presets, in FluidSynth's order.
    std::vector<PresetNumber> Presets() const;

private:
    friend class SynthEngine;
    fluid_synth_t* loader_;
    fluid_sfont_t* font_;
};

struct EngineOptions {
    double sampleRate = 44100.0;
    int periodFrames = 64; // the audio driver's period: the longest wait of a message for its sound
    // Threads that render voices (FluidSynth's synth.cpu-cores): more than one for a render into a
    // file, where nothing waits for a period to be ready.
    int cpuCores = 1;
};

class SynthEngine {
public:
    explicit SynthEngine(const EngineOptions& options = {});
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    bool Ok() const { return synth_ != nullptr; }
    double SampleRate() const { return sampleRate_; }

    // Loads the font without holding the playing synthesizer's lock (call from one thread at a
    // time); nullopt when FluidSynth refuses it.
    std::optional<PreparedFont> Prepare(const FontBytes& bytes);
    // The font plays from now on: FluidSynth's id of it. FluidSynth gives every channel the preset
    // of its numbers again when a font comes, so select the channels' presets right after.
    int Adopt(PreparedFont font);
    // Prepare and Adopt in one.
    std::optional<int> LoadFont(const FontBytes& bytes);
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
    // The fonts the playing synthesizer holds.
    int FontCount() const;

    fluid_synth_t* Synth() const { return synth_.get(); }
    fluid_settings_t* Settings() const { return settings_.get(); }

private:
    FluidLogCapture logCapture_; // first: FluidSynth's errors are kept from the start to the end
    double sampleRate_;
    FluidSettings loaderSettings_;
    FluidSynth loader_; // loads fonts for synth_, which goes first
    FluidSettings settings_;
    FluidSynth synth_;
    int reverbType_ = -1; // the types applied; -1 before the first
    int chorusType_ = -1;
};

} // namespace card::synth
