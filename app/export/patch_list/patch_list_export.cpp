/*
 * Carries one patch list export from the save dialog to the finished file. The text is completed
 * in memory before ReplaceFile is called, and the file type picked in the dialog decides whether
 * the bank select definition is appended. The result tells a cancelled dialog from a failed write.
 */
#include "app/export/patch_list/patch_list_export.h"

#include "app/export/patch_list/patch_list.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

namespace kestravo {

FileDialogRequest PatchListDialogRequest(const std::string& startFolder) {
    FileDialogRequest request;
    request.title = "Export Cakewalk Patchlist";
    request.fileName = "new.ins";
    // Each type is a pair of description and pattern. The bank select type must remain the third
    // pair, because ExportPatchList compares the chosen index with kBankSelectFileType.
    request.filter = "Cakewalk Patchlist (*.INS)|*.ins|All files (*.*)|*.*|"
                     "Cakewalk Patchlist with Bank Select (*.INS)|*.ins";
    request.defaultExtension = "ins";
    request.flags = kHideReadOnly | kPathMustExist;
    request.initialFolder = startFolder;
    return request;
}

std::string PatchListNotWrittenMessage(const std::string& dosPath) {
    return "The Cakewalk-Patchlist could not be written to " + dosPath + " !";
}

PatchListOutcome ExportPatchList(const TalmironApi& talmiron, UserPrompts& prompts, StatusLine& status,
                                 const PatchListSource& source) {
    const auto chosen = ChooseFileToReplaceWithType(prompts, PatchListDialogRequest(source.startFolder));
    if (!chosen) {
        return PatchListOutcome::Cancelled;
    }
    const std::string* file = &chosen->path;
    bool written = false;
    {
        // The status scope ends with this block, before a failure message is shown.
        StatusScope busy(status, kPatchListExporting);
        const std::string title = PatchListTitle(source.currentBankFile, source.bank);
        std::string text = PatchListText(title, source.date, ReadPatchNames(talmiron, source.bank));
        if (chosen->filterIndex == kBankSelectFileType) {
            text += BankSelectDefinitionText(title, source.bank);
        }
        const auto path = platform::HostPathForWrite(*file);
        // A path without a host equivalent counts as a failed write, and ReplaceFile is not called
        // for it.
        written = path.has_value() && platform::ReplaceFile(*path, text);
    }
    if (!written) {
        prompts.ShowMessage(PatchListNotWrittenMessage(*file));
        return PatchListOutcome::Failed;
    }
    return PatchListOutcome::Written;
}

} // namespace kestravo
