#pragma once
// Uploading the virtual bank into the card's user banks: every entry (or every selected one) is
// loaded into its slot under the progress texts "Loading <name> [k of n]", the walk stops at the
// first entry the card refuses, and afterwards the emulation, the load markers, the bank list and
// the keyboard's instrument are brought up to date.
#include "bank_models.h"
#include "bank_peers.h"
#include "talmiron_api.h"
#include "user_prompts.h"

#include <functional>
#include <string>

namespace kestravo {

class VirtualBank;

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

    void UploadVirtualBank() override { Upload(false); }
    // The user's "Upload virtual Bank" (the popups, Ctrl+U): the check first, then the whole walk.
    void UploadOnCommand() {
        if (!beforeCommand_ || beforeCommand_()) {
            Upload(false);
        }
    }
    // Asked before a walk on command; false cancels it.
    void setBeforeCommand(std::function<bool()> check) { beforeCommand_ = std::move(check); }
    void UploadSelectedEntries() override { Upload(true); }
    void Upload(bool selectedOnly);
    // Instrument 0 of the General MIDI file first, then the entry's own instrument.
    bool UploadOneEntry(const std::string& entryText);

private:
    BankModels m_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
    WaveEntryLoader& waves_;
    SynthBanks& synthBanks_;
    VirtualBank* bank_ = nullptr;
    std::function<bool()> beforeCommand_;
};

} // namespace kestravo
