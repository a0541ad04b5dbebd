#include "bank_upload.h"

#include "entry_text.h"
#include "platform/text_helpers.h"
#include "virtual_bank.h"

namespace kestravo {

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
            StatusScope progress(m_.status, "Loading " + EntryDisplayName(text) + " [" + std::to_string(k) +
                                                " of " + std::to_string(total) + "]");
            loaded = UploadOneEntry(text);
        }
        if (!loaded) {
            prompts_.ShowMessage("Error loading instrument " + text);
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
    const auto patch = static_cast<int16_t>(EntryPatchIndex(entryText));
    const auto bank = static_cast<int16_t>(EntryBankIndex(entryText));
    const std::string file = EntryFile(entryText);
    const std::string generalMidi = platform::ReadProfileText("AWE32", "GM", "", "SBWIN.INI");
    talmiron_.AWELOADUSERINSTRUMENT(bank, patch, generalMidi.c_str(), 0);
    if (IsWavFile(file)) {
        return waves_.LoadWaveEntry(entryText);
    }
    // A preset whose bank cannot be named to the card is not loaded rather than loaded wrong.
    const auto source = EntrySourceNumber(entryText);
    return source && talmiron_.AWELOADUSERINSTRUMENT(bank, patch, file.c_str(), *source) == 0;
}

} // namespace kestravo
