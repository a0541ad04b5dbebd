#pragma once
// File menu "Export as SoundFont 2 ...": the save dialog with its overwrite question, the export of
// the virtual bank under the status text, and a message when entries were left out or nothing could
// be written.
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/user_prompts.h"
#include "app/core/startup/app_state.h"
#include "app/export/sf2/sf2_bank_export.h"

#include <string>

namespace kestravo {

// The save dialog: "SoundFont 2 (*.SF2)|*.sf2|All files (*.*)|*.*", the bank's name with ".SF2", in
// the bank's folder (else the AWB default path).
FileDialogRequest Sf2SaveRequest(const std::string& currentBankFile, const std::string& awbFolder);

class Sf2ExportCommand {
public:
    Sf2ExportCommand(const BankListModel& list, const AppState& state, const std::string& awbFolder,
                     UserPrompts& prompts, StatusLine& status, Sf2BankExport& exporter)
        : list_(list), state_(state), awbFolder_(awbFolder), prompts_(prompts), status_(status),
          exporter_(exporter) {}

    void Run();

private:
    const BankListModel& list_;
    const AppState& state_;
    const std::string& awbFolder_;
    UserPrompts& prompts_;
    StatusLine& status_;
    Sf2BankExport& exporter_;
};

} // namespace kestravo
