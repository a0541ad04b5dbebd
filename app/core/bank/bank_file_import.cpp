#include "app/core/bank/bank_file.h"

namespace kestravo {

bool BankFile::TakeImportedEntries(const std::vector<std::string>& entries) {
    if (!window_.ConfirmDiscard()) {
        return false;
    }
    {
        StatusScope busy(m_.status, "Loading Virtual Bank");
        ClearAndRefreshBanksIfAutomatic();
        m_.waveSets.Clear();
        m_.list.Clear();
        for (const std::string& entry : entries) {
            m_.list.Add(entry);
        }
        m_.state.currentBankFile = kNewBankFile;
        window_.UpdateTitle();
        if (!m_.list.empty()) {
            m_.list.setCurrentIndex(0);
            m_.list.setSelected(0, true);
            bank_.EntryDoubleClicked();
        }
        window_.ProcessPendingEvents();
        if (m_.options.checked(Option::AutomaticOnChange)) {
            peers_.upload->UploadVirtualBank();
        } else {
            bank_.CheckLoadedInstruments();
        }
    }
    // Nothing of it is saved yet: closing or opening another bank asks first. Undo gives back the
    // bank it replaced.
    m_.changes.MarkChanged();
    RecordStep(peers_);
    return true;
}

} // namespace kestravo
