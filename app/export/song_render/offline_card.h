#pragma once
// The card's synthesizer in this process alone, for a song rendered into a file: the card model kept
// in memory (no state file, no binding of the running card), no audio output, no sequencer port. The
// virtual bank's entries are loaded into it as an upload loads them into the running card, so the
// song sounds as the card plays it.
#include "app/core/common/private_temp_folder.h"
#include "app/ui/wave_parameters/wave_conversion.h"
#include "card/aweman/card_model.h"
#include "card/synth/card_synth.h"

#include <memory>
#include <span>
#include <string>

namespace kestravo {

class OfflineCard {
public:
    // `cpuCores`: the threads that render voices.
    explicit OfflineCard(int cpuCores);

    bool Ok() const { return synth_->Engine().Ok(); }
    double SampleRate() const { return synth_->Engine().SampleRate(); }
    // A user bank loaded whole, as the bank panel loads one; true when the card took it.
    bool LoadBank(int bank, const std::string& file) { return model_.LoadBank(bank, file) == card::kSuccess; }
    // Instrument 0 of the General MIDI file first, then the entry's own instrument (a WAV entry
    // converted with its wave parameter set); true when the card took it.
    bool LoadEntry(const std::string& entryText, WaveConversion& waves);
    // The card's reverb and chorus types; a negative type keeps the one the card starts with.
    void SetEffectTypes(int reverb, int chorus);
    // Returns once everything loaded plays.
    void Ready() { synth_->Flush(); }

    void Send(uint32_t message) { synth_->Send(message); }
    void Render(std::span<float> left, std::span<float> right) { synth_->Engine().Render(left, right); }
    int ActiveVoices() const { return synth_->Engine().ActiveVoices(); }

private:
    card::SbkCache cache_;
    card::CardModel model_{{}, cache_};
    std::unique_ptr<card::synth::CardSynth> synth_;
    PrivateTempFolder converted_; // the WAV entries as loaded
    int wavesConverted_ = 0;
};

} // namespace kestravo
