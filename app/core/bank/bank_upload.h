#pragma once
// Uploading the virtual bank into the card's user banks: every entry (or every selected one) is
// loaded into its slot under the progress texts "Loading <name> [k of n]", the walk stops at the
// first entry the card refuses, and afterwards the emulation, the load markers, the bank list and
// the keyboard's instrument are brought up to date.
#include "app/core/bank/bank_models.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"

#include <functional>
#include <string>

namespace kestravo {

class VirtualBank;

// A walk that leaves out the entries whose slot already holds exactly them, or one that loads every
// entry of its scope (the user's choice: Shift held, or the menu item of its own).
enum class UploadWalk { ChangedOnly, Whole };

// What the program knows it put into the card's slots, asked by an upload that sends only what
// changed and told what each load did.
class UploadLedger {
public:
    virtual ~UploadLedger() = default;
    // Before a walk: the record as it stands now, and whether the card changed behind it.
    virtual void WalkStarting() = 0;
    // True only when the entry's slot holds exactly this entry: when in doubt, false.
    virtual bool SlotHolds(const std::string& entryText) = 0;
    // Around the load of one entry into its slot; `loaded` is the card's answer.
    virtual void Loading(const std::string& entryText) = 0;
    virtual void Loaded(const std::string& entryText, bool loaded) = 0;
    // After the walk and the emulation's selection: the record kept.
    virtual void WalkEnded() = 0;
};

// Loads a WAV entry into its slot: the conversion with the entry's wave parameter set, then the
// load of the converted instrument. True when the card took it.
class WaveEntryLoader {
public:
    virtual ~WaveEntryLoader() = default;
    virtual bool LoadWaveEntry(const std::string& entryText) = 0;
};

class VirtualBankUpload : public BankUpload {
public:
    VirtualBankUpload(BankModels models, const TalmironApi& talmiron, UserPrompts& prompts,
                      WaveEntryLoader& waves, SynthBanks& synthBanks);
    // The bank whose markers and keyboard instrument follow an upload; set once both exist.
    void setVirtualBank(VirtualBank* bank) { bank_ = bank; }

    // Without one, every walk loads every entry of its scope.
    void setLedger(UploadLedger* ledger) { ledger_ = ledger; }

    void UploadVirtualBank() override { Upload(false); }
    // The user's "Upload virtual Bank" (the popups, Ctrl+U): the check first, then the walk over the
    // whole bank.
    void UploadOnCommand(UploadWalk walk = UploadWalk::ChangedOnly) {
        if (!beforeCommand_ || beforeCommand_()) {
            Upload(false, walk);
        }
    }
    // Asked before a walk on command; false cancels it.
    void setBeforeCommand(std::function<bool()> check) { beforeCommand_ = std::move(check); }
    void UploadSelectedEntries() override { Upload(true); }
    void Upload(bool selectedOnly, UploadWalk walk = UploadWalk::ChangedOnly);
    // Instrument 0 of the General MIDI file first, then the entry's own instrument.
    bool UploadOneEntry(const std::string& entryText);

private:
    BankModels m_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
    WaveEntryLoader& waves_;
    SynthBanks& synthBanks_;
    VirtualBank* bank_ = nullptr;
    UploadLedger* ledger_ = nullptr;
    std::function<bool()> beforeCommand_;
};

} // namespace kestravo
