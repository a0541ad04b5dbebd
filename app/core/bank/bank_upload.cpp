#include "app/core/bank/bank_upload.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/virtual_bank.h"
#include "contracts/emulations.h"
#include "contracts/sbwin_ini.h"
#include "platform/text_helpers.h"

#include <vector>

namespace kestravo {

namespace {
// What the card said about a refused load, "" when it was not refused for want of memory.
std::string RefusalReason(uint32_t refusal) {
    if (refusal == 0) {
        return {};
    }
    return "\n\nThe card's sample memory is full: the entry needs " + std::to_string(refusal >> 16) +
           " KB, " + std::to_string(refusal & 0xFFFF) + " KB are free. " +
           contracts::sbwin::Where(contracts::sbwin::kAwe32Section, contracts::sbwin::kDramKey) +
           "= sets the card's memory in KB (at most 65535).";
}
} // namespace

VirtualBankUpload::VirtualBankUpload(BankModels models, const TalmironApi& talmiron, UserPrompts& prompts,
                                     WaveEntryLoader& waves, SynthBanks& synthBanks)
    : m_(models), talmiron_(talmiron), prompts_(prompts), waves_(waves), synthBanks_(synthBanks) {}

void VirtualBankUpload::Upload(bool selectedOnly, UploadWalk walk) {
    StatusScope scope(m_.status, "Loading instruments");
    const bool leaveOutHeld = ledger_ != nullptr && walk == UploadWalk::ChangedOnly;
    if (ledger_ != nullptr) {
        ledger_->WalkStarting();
    }
    // The entries to send, in list order: those of the scope whose slot does not hold them.
    std::vector<std::string> toSend;
    for (int i = 0; i < m_.list.count(); ++i) {
        if (selectedOnly && !m_.list.selected(i)) {
            continue;
        }
        std::string text = m_.list.text(i);
        if (!leaveOutHeld || !ledger_->SlotHolds(text)) {
            toSend.push_back(std::move(text));
        }
    }
    const int total = static_cast<int>(toSend.size());
    int k = 0;
    for (const std::string& text : toSend) {
        ++k;
        bool loaded = false;
        {
            StatusScope progress(m_.status, "Loading " + BankEntry(text).displayName() + " [" +
                                                std::to_string(k) + " of " + std::to_string(total) + "]");
            if (ledger_ != nullptr) {
                ledger_->Loading(text);
            }
            loaded = UploadOneEntry(text);
            if (ledger_ != nullptr) {
                ledger_->Loaded(text, loaded);
            }
        }
        if (!loaded) {
            prompts_.ShowMessage("Error loading instrument " + text + RefusalReason(talmiron_.AWEQUERYREFUSAL()));
            break;
        }
    }
    talmiron_.AWESETEMULATION(-1);
    if (ledger_ != nullptr) {
        ledger_->WalkEnded();
    }
    if (bank_ != nullptr) {
        bank_->CheckLoadedInstruments();
    }
    synthBanks_.UpdateBankList(m_.bankCombo.selectedBank());
    if (bank_ != nullptr) {
        bank_->EntryChosen();
    }
}

bool VirtualBankUpload::UploadOneEntry(const std::string& entryText) {
    const BankEntry entry(entryText);
    const auto patch = static_cast<int16_t>(entry.patch());
    const auto bank = static_cast<int16_t>(entry.bank());
    const std::string generalMidi = platform::ReadProfileText(
        contracts::sbwin::kAwe32Section, contracts::emulations::kKeys[contracts::emulations::kGeneralMidi],
        "", contracts::sbwin::kFile);
    talmiron_.AWELOADUSERINSTRUMENT(bank, patch, generalMidi.c_str(), 0);
    if (entry.isWave()) {
        return waves_.LoadWaveEntry(entryText);
    }
    // A preset whose bank cannot be named to the card is not loaded rather than loaded wrong.
    const auto source = entry.sourceNumber();
    return source && talmiron_.AWELOADUSERINSTRUMENT(bank, patch, entry.file().c_str(), *source) == 0;
}

} // namespace kestravo
