#pragma once
// The card: bank 0 from the SBK file of the selected emulation, user banks 1 to 127 loaded whole
// from SBK files or slot by slot, the sample memory they take, the emulation and the effect types.
// Every change is saved to the card state file, so the card keeps its contents across restarts.
// Several processes may bind the card at once, as several programs shared the one card: each change
// is made against the state as the file holds it, under the lock the profile writers take on the
// Windows directory, and written before the lock is released; queries take what other processes
// changed since. Between requests the card keeps what it read (the state, bank 0's font and its
// presets) while the kernel reports nothing changed along those files' paths (change_watch.h), so
// asking for the 128 names of a bank looks at no file when nothing changed, and at each once when
// something did.
#include "card/aweman/card_result.h"
#include "card/aweman/change_watch.h"
#include "card/aweman/sbk_cache.h"
#include "card/aweman/sbk_contents.h"

#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace card {

inline constexpr int kBankCount = 128;
inline constexpr int kSlotCount = 128;

// One preset loaded into one slot.
struct SlotContent {
    std::string name;
    std::string path; // DOS path it came from
    int32_t source = 0;
    uint32_t words = 0;
    // The file's identity when loaded and the samples taken from it, so that slots loaded from one
    // file share their samples in the card's memory (sample_memory.h); unknown for slots of state
    // files written before the card kept them.
    std::string origin;
    bool samplesKnown = false;
    std::vector<SampleUse> samples;
    friend bool operator==(const SlotContent&, const SlotContent&) = default;
};

struct BankContent {
    // The SBK file loaded into the bank as a whole, if any.
    std::string name;
    std::string path;
    uint32_t words = 0;
    std::string origin; // the file's identity when loaded, "" when not known
    std::map<uint16_t, std::string> filePresets; // program -> name
    // Single slots loaded on top (in bank 0: over the emulation's presets).
    std::map<uint16_t, SlotContent> slots;

    bool HasFile() const { return !path.empty(); }
    friend bool operator==(const BankContent&, const BankContent&) = default;
};

// What the card's synthesizer hears of the card's changes: called after each change, with the
// model already in its new state.
class CardObserver {
public:
    virtual ~CardObserver() = default;
    // Loaded whole, cleared, or (bank 0) another emulation selected: every slot may have changed.
    virtual void BankChanged(int bank) = 0;
    virtual void SlotChanged(int bank, int slot) = 0;
    virtual void EffectsChanged() = 0;
};

// One preset of a file, named as the file names it.
struct PresetSource {
    std::filesystem::path file; // host path
    uint16_t bank = 0;
    uint16_t program = 0;
};

// What one slot plays.
struct SlotSound {
    enum class From {
        Nothing,
        BankFile, // a preset of the bank's own file (for bank 0: the emulation's)
        OwnLoad,  // a preset loaded into this slot alone; its file is "" when that file is gone
    };
    From from = From::Nothing;
    PresetSource preset;
};

struct CardContents {
    int emulation = 0;
    uint16_t reverb = 0;
    uint16_t chorus = 0;
    std::map<uint16_t, BankContent> banks; // only banks that hold something
    friend bool operator==(const CardContents&, const CardContents&) = default;
};

// Why the last load was refused for want of sample memory: what it would have added and what was
// free for it (counting what it would have replaced), in 16-bit words. Zero when the last load was
// not refused for that.
struct MemoryRefusal {
    uint32_t neededWords = 0;
    uint32_t freeWords = 0;
};

class CardModel {
public:
    // An empty `stateFile` makes a card of this process alone, kept in memory only (the offline
    // renderer's): it starts as a card that was never set up and writes no state file.
    CardModel(std::filesystem::path stateFile, SbkCache& cache);

    CardResult LoadBank(int bank, const std::string& dosPath);
    CardResult ClearBank(int bank);
    CardResult LoadInstrument(int bank, int slot, const std::string& dosPath, int32_t source);
    CardResult ClearInstrument(int bank, int slot);
    CardResult SelectEmulation(int emulation);
    CardResult SetEffectTypes(uint16_t reverb, uint16_t chorus);

    int Emulation();
    uint16_t Reverb();
    uint16_t Chorus();
    // nullopt for a bank without a name.
    std::optional<std::string> BankName(int bank);
    // nullopt for numbers out of range; "" for an empty slot.
    std::optional<std::string> InstrumentName(int bank, int slot);

    // The file a bank plays its presets from: the one loaded whole, for bank 0 the emulation's.
    std::optional<std::filesystem::path> BankFile(int bank);
    SlotSound SoundOf(int bank, int slot);
    // Every slot of the bank at once: bank 0's emulation file is resolved and parsed once for all.
    std::array<SlotSound, kSlotCount> SoundsOf(int bank);
    void SetObserver(CardObserver* observer) { observer_ = observer; }

    uint32_t TotalWords() const;
    uint32_t UsedWords();
    uint32_t FreeWords();
    MemoryRefusal LastRefusal() const { return lastRefusal_; }

private:
    // Takes what other processes wrote to the state file since it was last read, and tells the
    // observer what that changed. Once anything changed along the watched paths, the emulation's
    // font is looked up again too.
    void Refresh();
    // Reads the state file when it is not the one last read or written; the contents before when
    // they changed.
    std::optional<CardContents> ReloadIfChanged();
    void NotifyDifferences(const CardContents& before);
    // Applies `change` to the state on disk under the lock and writes the result before the lock
    // is released; the change must not read settings (the profile layer takes the same lock).
    CardResult Change(const std::function<CardResult(CardContents&)>& change);
    // `after` when its samples fit the memory of `totalWords`, else a refusal measured against
    // `without` (the contents without what the load replaces).
    CardResult FitOrRefuse(CardContents& contents, CardContents after, const CardContents& without,
                           uint32_t totalWords);
    std::shared_ptr<const SbkContents> Parse(const std::string& dosPath);
    // Bank 0's emulation file and its presets.
    struct EmulationPresets {
        std::optional<std::filesystem::path> file;
        std::shared_ptr<const SbkContents> sbk;
    };
    // Kept between requests while the watch reports the paths quiet (Refresh drops it otherwise).
    EmulationPresets EmulationFont();
    std::shared_ptr<const SbkContents> EmulationBank();
    // The file whose presets the bank plays without single loads: the emulation's for bank 0, the
    // file loaded whole for a user bank; nullptr when there is none.
    std::shared_ptr<const SbkContents> OwnFile(int bank);
    // Drops a single load from the slot so that it plays the bank's own preset `name` again.
    static bool RestoreSlot(CardContents& contents, int bank, int slot, const std::string& name);
    std::optional<PresetSource> SourceOf(const std::string& dosPath, int32_t program);
    SlotSound SoundIn(int bank, int slot, std::optional<EmulationPresets>& emulation);
    void NotifyBank(int bank);
    void NotifySlot(int bank, int slot);

    SbkCache& cache_;
    CardObserver* observer_ = nullptr;
    std::map<std::string, std::filesystem::path> resolved_; // DOS path -> host path
    const std::filesystem::path stateFile_;
    CardContents contents_;
    std::string stateSeen_; // identity of the state file last read or written
    MemoryRefusal lastRefusal_;
    ChangeWatch watch_;
    bool stateWatched_ = false;
    struct KeptFont {
        int emulation = 0;
        EmulationPresets presets;
    };
    std::optional<KeptFont> emulationFont_;
};

} // namespace card
