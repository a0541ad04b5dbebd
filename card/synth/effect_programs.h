#pragma once
// The card's reverb and chorus types 0 to 7 as settings of FluidSynth's reverb and chorus: one
// table, so what each type sounds like is written down in one place.
#include <cstdint>
#include <string_view>

namespace card::synth {

struct ReverbProgram {
    std::string_view name;
    double roomSize; // 0 to 1: the length of the tail
    double damping;  // 0 to 1: how fast the highs die away
    double width;    // 0 to 100: stereo spread of the tail
    double level;    // 0 to 1: wet level
};

struct ChorusProgram {
    std::string_view name;
    int voices;     // delay lines
    double level;   // 0 to 10
    double speedHz; // modulation rate
    double depthMs; // modulation depth
    bool triangle;  // triangle rather than sine modulation
};

inline constexpr int kEffectProgramCount = 8;

// The program of a type; types outside 0 to 7 get type 0.
const ReverbProgram& ReverbProgramOf(uint16_t type);
const ChorusProgram& ChorusProgramOf(uint16_t type);

} // namespace card::synth
