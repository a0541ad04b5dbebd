#include "seam_bank_peers.h"

namespace kestravo::ui {

void SeamBankPeers::UploadVirtualBank() {
    ReportSeam(prompts_, seams_.upload->UploadVirtualBank(), "Upload virtual Bank");
}

void SeamBankPeers::UploadSelectedEntries() {
    ReportSeam(prompts_, seams_.upload->UploadSelectedEntries(), "Automatic upload");
}

void SeamBankPeers::ShowEntrySource() {
    ReportSeam(prompts_, browser_.ShowEntrySource(), "Showing the source of an entry");
}

} // namespace kestravo::ui
