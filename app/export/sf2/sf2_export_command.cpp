/*
 * Runs the menu export of the virtual bank: asks for the output file, refuses one that the export
 * would read, lets the exporter write it and shows the report's message if there is one. A
 * cancelled dialog ends the run without a message.
 */
#include "app/export/sf2/sf2_export_command.h"

#include "app/export/sf2/sf2_export_inputs.h"
#include "platform/text_helpers.h"

namespace kestravo {

namespace {

// The bank file's name: its title without the extension.
std::string BankTitle(const std::string& bankFile) {
    const std::string title = platform::FileTitle(bankFile);
    // Only the last extension goes: "A.B.AWB" gives "A.B". Without a dot, rfind returns npos and
    // substr keeps the whole title, as for "new".
    return title.substr(0, title.rfind('.'));
}

std::vector<std::string> EntryTexts(const BankListModel& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.count(); ++i) {
        entries.push_back(list.text(i));
    }
    return entries;
}

} // namespace

FileDialogRequest Sf2SaveRequest(const std::string& currentBankFile, const std::string& awbFolder) {
    FileDialogRequest request;
    request.title = "Export as SoundFont 2";
    request.fileName = BankTitle(currentBankFile) + ".SF2";
    request.filter = "SoundFont 2 (*.SF2)|*.sf2|All files (*.*)|*.*";
    request.defaultExtension = "SF2";
    request.initialFolder = BankDialogFolder(currentBankFile, awbFolder);
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

void Sf2ExportCommand::Run() {
    const auto chosen = ChooseFileToReplace(prompts_, Sf2SaveRequest(state_.currentBankFile, awbFolder_));
    if (!chosen) {
        return;
    }
    // The same copy of the texts serves the check and the export, so both see the same entries.
    const std::vector<std::string> entries = EntryTexts(list_);
    // Has to come before the export, which would otherwise replace a file it still needs to read.
    if (const auto input = OutputIsAnInput(*chosen, state_.currentBankFile, entries)) {
        prompts_.ShowMessage(OutputIsAnInputMessage(*input));
        return;
    }
    Sf2ExportReport report;
    {
        // The scope closes before the message is shown, so the report is declared outside it.
        StatusScope scope(status_, "Exporting SoundFont 2 file");
        report = exporter_.Export(entries, platform::FileTitle(state_.currentBankFile), *chosen);
    }
    if (!report.message.empty()) {
        prompts_.ShowMessage(report.message);
    }
}

} // namespace kestravo
