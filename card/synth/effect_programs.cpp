#include "card/synth/effect_programs.h"

#include <array>

namespace card::synth {

namespace {

// Rooms grow and brighten from 1 to 3, halls are larger still; the plate is dense and bright; the two
// delays are long, dark and sparse, the panning one spread across the full stereo width.
constexpr std::array<ReverbProgram, kEffectProgramCount> kReverbPrograms{{
    {"Room 1", 0.20, 0.50, 40.0, 0.45},
    {"Room 2", 0.35, 0.40, 50.0, 0.50},
    {"Room 3", 0.50, 0.30, 60.0, 0.55},
    {"Hall 1", 0.72, 0.30, 80.0, 0.60},
    {"Hall 2", 0.88, 0.20, 90.0, 0.65},
    {"Plate", 0.62, 0.05, 70.0, 0.60},
    {"Delay", 0.80, 0.90, 10.0, 0.50},
    {"Panning Delay", 0.80, 0.90, 100.0, 0.55},
}};

// Choruses 1 to 4 deepen and quicken; the feedback chorus thickens with more lines; the flanger is
// a short, slowly swept triangle; the short delays barely move.
constexpr std::array<ChorusProgram, kEffectProgramCount> kChorusPrograms{{
    {"Chorus 1", 3, 1.2, 0.30, 6.0, false},
    {"Chorus 2", 3, 1.6, 0.50, 8.0, false},
    {"Chorus 3", 4, 2.0, 0.40, 12.0, false},
    {"Chorus 4", 5, 2.0, 0.80, 16.0, false},
    {"Feedback Chorus", 8, 2.6, 0.30, 18.0, false},
    {"Flanger", 2, 2.6, 0.20, 2.0, true},
    {"Short Delay", 1, 2.0, 0.10, 0.5, false},
    {"Short Delay FB", 3, 2.6, 0.10, 0.8, false},
}};

} // namespace

const ReverbProgram& ReverbProgramOf(uint16_t type) {
    return kReverbPrograms[type < kReverbPrograms.size() ? type : 0];
}

const ChorusProgram& ChorusProgramOf(uint16_t type) {
    return kChorusPrograms[type < kChorusPrograms.size() ? type : 0];
}

} // namespace card::synth
