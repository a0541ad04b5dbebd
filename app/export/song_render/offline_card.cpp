/*
 * Sets up a card synthesizer without audio output and loads bank entries into its model. LoadEntry
 * fills one slot per call, converting WAV entries to SBK files in a temporary folder first.
 */
#include "app/export/song_render/offline_card.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "contracts/emulations.h"
#include "contracts/sbwin_ini.h"
#include "platform/text_helpers.h"

namespace kestravo {

OfflineCard::OfflineCard(int cpuCores) {
    card::synth::EngineOptions options;
    options.cpuCores = cpuCores;
    card::synth::AudioSetting nowhere = card::synth::ParseAudioSetting("none");
    nowhere.midiIn = {.alsa = false, .jack = false}; // no port other programs could play
    // The synthesizer is given model_, which is declared before synth_ in the class and so is
    // destroyed after it.
    synth_ = std::make_unique<card::synth::CardSynth>(model_, nowhere, std::filesystem::path(), options,
                                                      card::synth::Attachment::Offline);
}

bool OfflineCard::LoadEntry(const std::string& entryText, WaveConversion& waves) {
    const BankEntry entry(entryText);
    const int patch = entry.patch();
    const int bank = entry.bank();
    const std::string& file = entry.file();
    const std::string generalMidi = platform::ReadProfileText(
        contracts::sbwin::kAwe32Section, contracts::emulations::kKeys[contracts::emulations::kGeneralMidi],
        "", contracts::sbwin::kFile);
    // Goes into the same slot as the entry, so it must come before the entry's own load. The
    // return value depends on the entry's load alone.
    model_.LoadInstrument(bank, patch, generalMidi, 0);
    if (entry.isWave()) {
        if (!converted_.ok()) {
            return false;
        }
        // The counter is a member, so names stay distinct across calls: WAVE0.SBK, then WAVE1.SBK.
        const std::string sbk = converted_.PathOf("WAVE" + std::to_string(wavesConverted_++) + ".SBK");
        waves.WriteWaveSbk(entryText, sbk);
        return model_.LoadInstrument(bank, patch, sbk, 0) == card::kSuccess;
    }
    const auto source = entry.sourceNumber();
    // An entry without a source number gives false before the number is dereferenced.
    return source && model_.LoadInstrument(bank, patch, file, *source) == card::kSuccess;
}

void OfflineCard::SetEffectTypes(int reverb, int chorus) {
    // The model takes both types in one call, so the current ones are read first: (-1, 2) keeps
    // the reverb and sets chorus 2.
    const uint16_t current[] = {model_.Reverb(), model_.Chorus()};
    model_.SetEffectTypes(reverb < 0 ? current[0] : static_cast<uint16_t>(reverb),
                          chorus < 0 ? current[1] : static_cast<uint16_t>(chorus));
}

} // namespace kestravo
