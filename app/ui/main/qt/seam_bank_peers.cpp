#include "seam_bank_peers.h"

namespace kestravo::ui {

void SeamBankPeers::ShowEntrySource() {
    ReportSeam(prompts_, browser_.ShowEntrySource(), "Showing the source of an entry");
}

} // namespace kestravo::ui
