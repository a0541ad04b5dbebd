#pragma once
// SoundFont 2 images in memory, handed to FluidSynth's own SoundFont loader through its file
// callbacks: the loader added by AddMemoryFontLoader opens an image by the name its MemoryFontName
// gives it, on the thread that made the name, while the name exists. FluidSynth reads every sample
// while it loads a font, so an image is needed only for the duration of the load.
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <string>
#include <vector>

namespace card::synth {

using FontImage = std::shared_ptr<const std::vector<uint8_t>>;

// Puts a loader for named images in front of the synth's loaders (the synth owns it).
void AddMemoryFontLoader(fluid_synth_t* synth, fluid_settings_t* settings);

class MemoryFontName {
public:
    explicit MemoryFontName(FontImage image);
    ~MemoryFontName();
    MemoryFontName(const MemoryFontName&) = delete;
    MemoryFontName& operator=(const MemoryFontName&) = delete;

    const std::string& Text() const { return name_; }

private:
    std::string name_;
    FontImage image_;
};

} // namespace card::synth
