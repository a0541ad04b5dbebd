/*
 * Has the browser show where the current bank entry comes from and reports a folder that cannot be
 * shown.
 */
#include "app/ui/browser/entry_source.h"

#include "app/core/bank/bank_entry.h"

namespace kestravo {

void BrowserEntrySource::ShowEntrySource() {
    const int current = bankList_.currentIndex();
    if (current < 0) {
        return;
    }
    const std::string entry = bankList_.text(current);
    FolderChange change;
    {
        // The block ends this scope before a message can appear.
        StatusScope busy(status_, "");
        change = browser_.ShowEntrySource(entry);
    }
    if (change != FolderChange::Shown) {
        prompts_.ShowMessage(FolderChangeMessage(change, FolderPart(BankEntry(entry).file())));
    }
}

} // namespace kestravo
