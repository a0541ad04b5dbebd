#pragma once
// The operations on the virtual bank list lstBank: add, add with index, replace, delete, set patch
// index, set bank index, the check of loaded instruments, and the clicks on an entry. Every change
// sets the bank changed flag unless said otherwise.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_models.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/bank/instrument_list.h"
#include "app/core/common/talmiron_api.h"

#include <optional>
#include <string>
#include <vector>

namespace kestravo {

// What the user chose in lstInstr: the records of the current file and the selected rows, top to
// bottom.
struct InstrumentChoice {
    InstrumentRecords records;
    std::vector<std::string> rows;
};

// Said when an entry is added to a bank whose 128 patch indexes all hold entries.
std::string BankFullMessage(int bank);

class VirtualBank {
public:
    VirtualBank(BankModels models, const TalmironApi& talmiron, BankPeers peers, BankWindow& window);

    // "Add Entries" / "Add Entries with index": the new entries become the selection.
    void AddEntries(const InstrumentChoice& choice, bool withIndex);
    // "Replace Entries": each chosen row replaces the next selected entry, in list order.
    void ReplaceEntries(const InstrumentChoice& choice);
    // A double click on lstInstr (and Enter): replaces when entries are selected, adds otherwise;
    // nothing without a current entry.
    void InstrumentRowActivated(const InstrumentChoice& choice);
    void DeleteEntries();
    // The OK of "Instrument Index" (the current entry) and of "Bank Index" (every selected entry);
    // the value is clamped to 0 to 127. A slot another entry has leaves that entry as it was.
    void SetPatchIndex(int value);
    void SetBankIndex(int value);
    // Each "Apply" of "Set Wave Parameters" changed the current entry's set: a step of its own and an
    // upload request.
    void WaveParametersApplied();
    // Sets each entry's load marker from the name the card reports for its slot; when a marker
    // changed, the bank panel's lines are built again.
    void CheckLoadedInstruments();
    // A click on lstBank with a current entry: the keyboard plays that entry's slot.
    void EntryChosen();
    // An entry chosen on the slot map: it becomes the only selected and the current entry, as clicked.
    void EntryShownOnMap(int entry);
    // A double click on an entry: the browser shows where it comes from (not while adding).
    void EntryDoubleClicked();

    int NextFreePatchIndex() const;
    // The patch index a new entry of `bank` takes: `wanted` when no entry of that bank holds it,
    // else the first free one above, else the highest free one below; nullopt when the bank is full.
    std::optional<int> FreePatchIndex(int bank, int wanted) const;
    // False when an entry has the same slot key (its first seven characters).
    bool SlotFree(const BankEntry& entry) const;

private:
    // False when the bank has no free patch index left (the user was told).
    bool AddOne(const InstrumentRecord& record, bool withIndex);
    void RefreshSlotIfAutomatic(const BankEntry& entry);
    bool automatic() const;

    BankModels m_;
    const TalmironApi& talmiron_;
    BankPeers peers_;
    BankWindow& window_;
    bool adding_ = false;
};

} // namespace kestravo
