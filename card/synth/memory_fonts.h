#pragma once
// Fonts handed to FluidSynth's own SoundFont loader through its file callbacks: a SoundFont 2 image
// in memory (whole, or in pieces read one after the other, some straight from a file), or a
// SoundFont 2 file opened when the card took it (read as it is, so a file that is
// replaced or removed afterwards still loads what was taken). The loader added by
// AddMemoryFontLoader opens a font by the name its MemoryFontName gives it, on the thread that made
// the name, while the name exists. FluidSynth reads every sample while it loads a font, so the image
// or file is needed only for the duration of the load.
#include <cstdint>
#include <cstdio>
#include <fluidsynth.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace card::synth {

struct PresetNumber {
    uint16_t bank = 0;
    uint16_t program = 0;
    friend bool operator==(const PresetNumber&, const PresetNumber&) = default;
};

using FontImage = std::shared_ptr<const std::vector<uint8_t>>;
using FontFile = std::shared_ptr<std::FILE>;
// One piece of an image: bytes in memory, a range of a taken file, or zero bytes.
struct FontPiece {
    enum class From { Memory, File, Zeros };
    From from = From::Memory;
    std::span<const uint8_t> bytes; // From::Memory
    uint64_t fileOffset = 0;        // From::File
    uint64_t size = 0;
};
// An image in pieces read one after the other, the file its File pieces come from, and what owns
// the bytes of its Memory pieces.
struct FontPieces {
    std::vector<FontPiece> pieces;
    FontFile file;
    std::shared_ptr<const void> owner;
};

// What a font is loaded from: the image or its pieces when there are, else the file.
struct FontBytes {
    FontImage image;
    std::shared_ptr<const FontPieces> pieces;
    FontFile file;
    bool Empty() const { return (image == nullptr || image->empty()) && pieces == nullptr && file == nullptr; }
};

// The file opened for reading; nullptr when it cannot be.
FontFile OpenFontFile(const char* hostPath);

// Puts a loader for named fonts in front of the synth's loaders (the synth owns it).
void AddMemoryFontLoader(fluid_synth_t* synth, fluid_settings_t* settings);

class MemoryFontName {
public:
    explicit MemoryFontName(FontBytes bytes);
    ~MemoryFontName();
    MemoryFontName(const MemoryFontName&) = delete;
    MemoryFontName& operator=(const MemoryFontName&) = delete;

    const std::string& Text() const { return name_; }

private:
    std::string name_;
    FontBytes bytes_;
};

} // namespace card::synth
