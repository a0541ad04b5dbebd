#pragma once
// "Export Patchlist for Cakewalk ...": asks for the file, reads the names of the card bank selected in
// the bank panel and writes the patch list. An existing file is replaced only by a complete new one.
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"

#include <string>

namespace kestravo {

inline constexpr const char* kPatchListExporting = "Exporting Cakewalk-Patchlist";

// The save dialog: "Export Cakewalk Patchlist", "new.ins", default extension "ins". Its third file
// type (after "All files", so the first two keep their places) writes the list with the
// instrument definition that makes a sequencer switch to the bank by itself.
FileDialogRequest PatchListDialogRequest(const std::string& startFolder);
inline constexpr int kBankSelectFileType = 3;

// "The Cakewalk-Patchlist could not be written to <file> !"
std::string PatchListNotWrittenMessage(const std::string& dosPath);

// What the export reads from the rest of the program when it starts.
struct PatchListSource {
    std::string currentBankFile; // "new" for a bank never saved
    int bank = 0;                // the selected line of cbBank
    std::string date;            // the current date in the system's short form
    std::string startFolder;     // where the dialog starts (the bank's folder, else the AWB default path)
};

enum class PatchListOutcome {
    Cancelled, // the dialog was cancelled or the overwrite question answered No: nothing written
    Written,
    Failed // the file could not be written; the user was told and an existing file is unchanged
};

PatchListOutcome ExportPatchList(const TalmironApi& talmiron, UserPrompts& prompts, StatusLine& status,
                                 const PatchListSource& source);

} // namespace kestravo
