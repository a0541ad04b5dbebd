#pragma once
// The slot map: for each of the card's 128 banks and 128 programs, which source answers a program
// change there: the emulation's font (bank 0), the file a user bank was loaded from, a slot loaded
// on its own by another means, an entry of the virtual bank (uploaded, or not yet), or nothing. An
// entry that hides another source (the font's or the bank file's preset, or an earlier entry of the
// same slot) is marked. The card is asked through TALMIRON; the files give names and memory.
#include "app/planning/memory_plan/sample_catalog.h"
#include "app/planning/upload_record/upload_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr int kMapBanks = 128;
inline constexpr int kMapPrograms = 128;

enum class SlotSource {
    Nothing,
    EmulationFont, // bank 0: the selected emulation's own preset
    BankFile,      // a preset of the file the user bank was loaded from
    CardLoad,      // a slot the card holds on its own: loaded by another program or an earlier bank
    EntryPending,  // an entry of the virtual bank, not uploaded (or not held by the card)
    EntryUploaded, // an entry of the virtual bank that the card holds
};

// How an uploaded entry's slot drifted from what the program put there.
enum class SlotDrift {
    None,
    FileChanged, // the entry's file changed on disk since its upload: the card plays the old one
    SlotChanged, // the card names something else there: another program changed the slot
    SlotLost,    // the card holds nothing there: cleared, or started again without its state
};

struct SlotCell {
    SlotSource source = SlotSource::Nothing;
    std::string name;
    std::string file;                // DOS path; "" when not known
    std::optional<uint64_t> words;   // sample memory of its preset; nullopt when not known
    bool inCardBank = false;         // a preset of bank 0's own font: no sample memory
    std::string hides;               // what it hides, "" for nothing
    int entry = -1;                  // its entry's position in lstBank
    SlotDrift drift = SlotDrift::None;
};

// What the card says, asked through TALMIRON (and what SBWIN.INI records of its banks).
class CardSlots {
public:
    virtual ~CardSlots() = default;
    // "" for an empty slot or a refused request.
    virtual std::string InstrumentName(int bank, int program) = 0;
    virtual std::string BankName(int bank) = 0;
    // The file a user bank was loaded from (SBWIN.INI, banks 1 to 98), "".
    virtual std::string RecordedBankFile(int bank) = 0;
    // The file of bank 0 under the recorded emulation, "" when SBWIN.INI names none.
    virtual std::string EmulationFile() = 0;
};

class SlotMap {
public:
    // Asks the card for bank 0, the banks with a name or a recorded file and the banks of entries;
    // the others are shown empty. With the upload record, an entry's slot shows how it drifted
    // from its upload; a slot the card changed or lost holds its entry no more.
    static SlotMap Build(CardSlots& card, const std::vector<std::string>& entryTexts, SampleCatalog& catalog,
                         const UploadRecord* record = nullptr);

    const SlotCell& Cell(int bank, int program) const {
        return cells_[static_cast<size_t>(bank * kMapPrograms + program)];
    }
    // The banks as rows: bank 0, the banks that hold anything, then the others, each in order.
    const std::vector<int>& BankOrder() const { return order_; }
    int usedBanks() const { return usedBanks_; }

private:
    SlotCell& At(int bank, int program) { return cells_[static_cast<size_t>(bank * kMapPrograms + program)]; }
    std::vector<SlotCell> cells_ = std::vector<SlotCell>(kMapBanks * kMapPrograms); // bank by bank
    std::vector<int> order_;
    int usedBanks_ = 0;
};

// The short text of a cell: "F" the font of bank 0, "B" the bank file, "C" the card's own slot,
// "E" an entry not uploaded, "E+" an uploaded entry; "!" after an entry that hides another source;
// then the drift of its slot: "~" the file changed since the upload, "#" another program changed the
// slot, "?" the card lost it; "" for nothing.
std::string CellText(const SlotCell& cell);
// Hover text: the preset's name, its source and file, its memory, and what it hides.
std::string CellDescription(const SlotCell& cell, int bank, int program);

} // namespace kestravo
