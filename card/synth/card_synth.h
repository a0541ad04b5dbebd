#pragma once
// The card's synthesizer: what the card model holds is what plays. Bank 0 plays the emulation's
// SoundFont, user banks what was uploaded into them; uploads, refreshes, clears and emulation
// switches reach it as they happen. SoundFonts are taken in the caller's thread (a WAV entry's
// temporary file is gone right after its upload: its preset is read, a whole bank's file opened)
// and put into the engine by a worker, so neither the card's caller nor the program's window waits
// for a large SoundFont to load, and MIDI sent meanwhile waits for it instead of being lost.
#include "card/aweman/card_model.h"
#include "card/synth/audio_output.h"
#include "card/synth/channel_router.h"
#include "card/synth/event_gate.h"
#include "card/synth/job_queue.h"
#include "card/synth/playable_image.h"
#include "card/synth/synth_engine.h"
#include "platform/midi_targets.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace card::synth {

// A live card tells its status on the error output; an offline one (a song rendered into a file by
// the program, with no audio output and no MIDI input for other programs) keeps it to itself.
enum class Attachment { Live, Offline };

class CardSynth final : public CardObserver {
public:
    // Starts playing what the model holds now and follows its changes; call with the model's lock
    // held. The audio output starts at once, the SoundFonts load on the worker.
    // What was loaded into single slots is kept in `sampleStore` (a folder; none when empty), so a
    // restarted card plays it again even when the file it came from is gone.
    CardSynth(CardModel& model, const AudioSetting& audio, std::filesystem::path sampleStore = {},
              const EngineOptions& options = {}, Attachment attachment = Attachment::Live);
    // The same, playing through an engine made beforehand (the live card makes its own while the
    // program starts, see aweman_entry.cpp); none: one made here with the default options.
    CardSynth(CardModel& model, const AudioSetting& audio, std::unique_ptr<SynthEngine> engine,
              std::filesystem::path sampleStore);
    ~CardSynth() override;

    // The card's MIDI input: a short message, status byte lowest. Safe from any thread, never
    // waits; a message sent before the changes made so far play waits for them (event_gate.h).
    void Send(uint32_t message) { gate_.Send(message); }
    // Returns once every change made so far plays (and the messages that waited for it went out).
    void Flush() { jobs_.Flush(); }
    SynthEngine& Engine() { return engine_; }
    // One line each: bank 0, the audio output, the input port for other programs, and the last
    // change that could not be put into the synthesizer when there was one.
    std::vector<std::string> Status() const;

    void BankChanged(int bank) override;
    void SlotChanged(int bank, int slot) override;
    void EffectsChanged() override;

private:
    CardSynth(CardModel& model, const AudioSetting& audio, std::filesystem::path sampleStore,
              std::unique_ptr<SynthEngine> engine, const EngineOptions& options, Attachment attachment);

    struct BankPlan {
        int bank = 0;
        int emulation = 0; // what bank 0 plays
        std::optional<std::filesystem::path> file;
        std::array<SlotSound, kTablePrograms> slots;
    };
    struct SlotLoad {
        int bank = 0;
        int slot = 0;
        std::optional<PlayableImage> image; // the slot's own preset, when it has one
        SlotSound sound;
    };

    // Runs the change on the worker; MIDI sent from now on waits for it.
    // `bytes`: the SoundFont data it holds.
    void PostChange(std::function<void()> change, size_t bytes = 0);
    BankPlan PlanBank(int bank);
    SlotLoad PlanSlot(int bank, int slot);
    // Worker: the bank's file into the engine and every slot of the bank into the table.
    void InstallBank(const BankPlan& plan, std::optional<PlayableImage> image);
    void InstallSlot(SlotLoad load);
    std::optional<FontPreset> FromBankFile(int bank, const PresetSource& preset) const;
    void UnloadUnused();
    std::filesystem::path StoredSlot(int bank, int slot) const;
    // The slot's own preset: what the sample store keeps of it, else what its file holds now.
    std::optional<PlayableImage> RestoredSlot(int bank, int slot, const PresetSource& preset) const;
    void SetStatus(size_t line, std::string text);
    void ChangeFailed(const std::string& why);

    CardModel& model_;
    const std::filesystem::path sampleStore_;
    const Attachment attachment_;
    const std::unique_ptr<SynthEngine> ownEngine_;
    SynthEngine& engine_;
    ChannelRouter router_{engine_};
    EventGate gate_{[this](uint32_t message) { router_.Send(message); }};
    // Worker state: the font of each bank's own file and of each slot loaded alone.
    std::array<std::optional<int>, kTableBanks> bankFonts_{};
    std::map<std::pair<int, int>, int> slotFonts_;
    std::vector<int> loadedFonts_;
    // Compressed fonts are loaded whole for a slot: slots from one unchanged file share the font.
    std::map<std::string, int> compressedFonts_;
    AudioOutput audio_;
    std::unique_ptr<platform::MidiInputPort> sequencerPort_;

    mutable std::mutex statusMutex_;
    std::vector<std::string> status_;
    // Last: its jobs use everything above; it stops first.
    JobQueue jobs_{[this](const std::string& why) { ChangeFailed(why); }};
};

} // namespace card::synth
