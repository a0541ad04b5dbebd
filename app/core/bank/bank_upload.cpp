#include "bank_upload.h"

#include "bank_entry.h"
#include "contracts/emulations.h"
#include "contracts/sbwin_ini.h"
#include "platform/text_helpers.h"
#include "virtual_bank.h"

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

void VirtualBankUpload::Upload(bool selectedOnly) {
    StatusScope scope(m_.status, "Loading instruments");
    const int total = selectedOnly ? m_.list.selectedCount() : m_.list.count();
    int k = 0;
    for (int i = 0; i < m_.list.count(); ++i) {
        if (selectedOnly && !m_.list.selected(i)) {
            continue;
        }
        const std::string text = m_.list.text(i);
        ++k;
        bool loaded = false;
        {
            StatusScope progress(m_.status, "Loading " + BankEntry(text).displayName() + " [" +
                                                std::to_string(k) + " of " + std::to_string(total) + "]");
            loaded = UploadOneEntry(text);
        }
        if (!loaded) {
            prompts_.ShowMessage("Error loading instrument " + text + RefusalReason(talmiron_.AWEQUERYREFUSAL()));
            break;
        }
    }
    talmiron_.AWESETEMULATION(-1);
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
