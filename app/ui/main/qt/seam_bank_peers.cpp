#include "seam_bank_peers.h"

namespace kestravo::ui {

void SeamBankPeers::ShowEntrySource() {
    // Loading a bank shows its first entry too; without a browser there is nothing to show, and a
    // load should not end in a message about it.
    browser_.ShowEntrySource();
}

} // namespace kestravo::ui
