#pragma once
// A card with its synthesizer and no audio output: tests render its sound offline and measure it.
#include "card/synth/card_synth.h"
#include "tests/card/card_fixture.h"
#include "tests/support/sound_measures.h"

#include <cmath>
#include <memory>
#include <vector>

namespace cardtest {

class SynthTest : public CardTest {
protected:
    static constexpr double kRate = 44100.0;

    void SetUp() override { StartSynth(); }

    void StartSynth() {
        synth = std::make_unique<card::synth::CardSynth>(*model, card::synth::ParseAudioSetting("none"),
                                                         home.Windows() / card::kSampleStoreFolder);
        synth->Flush();
    }

    // Bank select and program change on the channel, as the keyboard window sends them.
    void Select(int channel, int bank, int program) {
        synth->Send(static_cast<uint32_t>(0xB0 | channel) | static_cast<uint32_t>(bank) << 16);
        synth->Send(static_cast<uint32_t>(0xC0 | channel) | static_cast<uint32_t>(program) << 8);
    }
    void NoteOn(int channel, int key, int velocity = 127) {
        synth->Send(static_cast<uint32_t>(0x90 | channel) | static_cast<uint32_t>(key) << 8 |
                    static_cast<uint32_t>(velocity) << 16);
    }
    void NoteOff(int channel, int key) {
        synth->Send(static_cast<uint32_t>(0x80 | channel) | static_cast<uint32_t>(key) << 8);
    }

    // The left channel of the next `seconds` of sound.
    std::vector<float> Render(double seconds) {
        std::vector<float> left(static_cast<size_t>(seconds * kRate));
        std::vector<float> right(left.size());
        synth->Engine().Render(left, right);
        return left;
    }

    static double Energy(const std::vector<float>& sound) { return testsupport::Energy(sound); }
    static double Frequency(const std::vector<float>& sound) { return testsupport::Frequency(sound, kRate); }

    std::unique_ptr<card::synth::CardSynth> synth;
};

} // namespace cardtest
