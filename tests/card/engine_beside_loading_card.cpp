// A fresh process that loads the card's library, whose thread starts making the card's engine at
// once, and makes engines of its own meanwhile, as the song render does; then one more, once all are
// made. Each plays the same note of the font: it prints their peaks and exits 0 when they are all
// equal, 1 when not, 2 when something could not be set up.
// Usage: card_engine_beside_loading_card LIBAWEMAN.SO FONT.SF2
#include "card/synth/memory_fonts.h"
#include "card/synth/synth_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using card::synth::SynthEngine;

constexpr int kBeside = 8;

double NotePeak(SynthEngine& engine, const char* fontPath) {
    const auto font = engine.LoadFont({{}, nullptr, card::synth::OpenFontFile(fontPath)});
    if (!engine.Ok() || !font || !engine.Select(0, *font, 0, 0)) {
        return -1;
    }
    engine.Play(0x90 | (60 << 8) | (100 << 16));
    std::vector<float> left(4800);
    std::vector<float> right(4800);
    engine.Render(left, right);
    double peak = 0;
    for (const float sample : left) {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    return peak;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) == nullptr) {
        return 2;
    }
    // Several at once, so that some are made while another one (or the card's) is being made,
    // whichever FluidSynth makes first.
    std::vector<std::unique_ptr<SynthEngine>> beside(kBeside);
    {
        std::vector<std::jthread> makers;
        makers.reserve(beside.size());
        for (auto& engine : beside) {
            makers.emplace_back([&engine] { engine = std::make_unique<SynthEngine>(); });
        }
    }
    SynthEngine later;
    const double laterPeak = NotePeak(later, argv[2]);
    int result = laterPeak > 0 ? 0 : 2;
    for (const auto& engine : beside) {
        const double peak = NotePeak(*engine, argv[2]);
        std::printf("%.6f against %.6f\n", peak, laterPeak);
        if (peak <= 0) {
            result = 2;
        } else if (peak != laterPeak && result == 0) {
            result = 1;
        }
    }
    return result;
}
