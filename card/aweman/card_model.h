#pragma once
// The card: bank 0 from the SBK file of the selected emulation, user banks 1 to 127 loaded whole
// from SBK files or slot by slot, the sample memory they take, the emulation and the effect types.
// Every change is saved to the card state file, so the card keeps its contents across restarts.
#include "card_result.h"
#include "sbk_cache.h"
#include "state_file_writer.h"

#include <cstdint>
#include <filesystem>
#include <array>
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
};

struct BankContent {
    // The SBK file loaded into the bank as a whole, if any.
    std::string name;
    std::string path;
    uint32_t words = 0;
    std::map<uint16_t, std::string> filePresets; // program -> name
    // Single slots loaded on top (in bank 0: over the emulation's presets).
    std::map<uint16_t, SlotContent> slots;

    bool HasFile() const { return !path.empty(); }
    uint32_t Words() const;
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
};

class CardModel {
public:
    CardModel(std::filesystem::path stateFile, SbkCache& cache);

    CardResult LoadBank(int bank, const std::string& dosPath);
    CardResult ClearBank(int bank);
    CardResult LoadInstrument(int bank, int slot, const std::string& dosPath, int32_t source);
    CardResult ClearInstrument(int bank, int slot);
    CardResult SelectEmulation(int emulation);
    CardResult SetEffectTypes(uint16_t reverb, uint16_t chorus);

    int Emulation() const { return contents_.emulation; }
    uint16_t Reverb() const { return contents_.reverb; }
    uint16_t Chorus() const { return contents_.chorus; }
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
    uint32_t UsedWords() const;
    uint32_t FreeWords() const;

    // Returns once the state file holds every change made so far.
    void Flush() { stateWriter_.Flush(); }

private:
    std::shared_ptr<const SbkContents> Parse(const std::string& dosPath);
    std::shared_ptr<const SbkContents> EmulationBank();
    // The file whose presets the bank plays without single loads: the emulation's for bank 0, the
    // file loaded whole for a user bank; nullptr when there is none.
    std::shared_ptr<const SbkContents> OwnFile(int bank);
    bool Fits(uint32_t words, uint32_t freedWords) const;
    // Drops a single load from the slot so that it plays the bank's own preset `name` again.
    void RestoreSlot(int bank, int slot, const std::string& name);
    void Save();
    std::optional<PresetSource> SourceOf(const std::string& dosPath, int32_t program);
    // Bank 0's emulation file and its presets, looked up when a slot first needs them.
    struct EmulationPresets {
        std::optional<std::filesystem::path> file;
        std::shared_ptr<const SbkContents> sbk;
    };
    SlotSound SoundIn(int bank, int slot, std::optional<EmulationPresets>& emulation);
    void NotifyBank(int bank);
    void NotifySlot(int bank, int slot);

    SbkCache& cache_;
    CardObserver* observer_ = nullptr;
    std::map<std::string, std::filesystem::path> resolved_; // DOS path -> host path
    CardContents contents_;
    StateFileWriter stateWriter_;
};

} // namespace card
