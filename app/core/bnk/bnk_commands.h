#pragma once
// File menu "Import Linux Bank File (BNK) ..." and "Export Linux Bank File (BNK) ...": the dialogs,
// the messages, and the virtual bank taken from or written to the file.
#include "app/core/bank/bank_file.h"
#include "app/core/bnk/bnk_import.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/user_prompts.h"

#include <string>

namespace kestravo::bnk {

// "Import Linux Bank File", "*.bnk" files, starting in `folder` (a DOS path).
FileDialogRequest ImportDialogRequest(const std::string& folder);
// "Export Linux Bank File", proposing the bank's name with ".bnk".
FileDialogRequest ExportDialogRequest(const std::string& currentBankFile,
                                      const std::string& startFolder = "");

enum class Outcome { Cancelled, Done, Failed };

// Asks for the file and makes its lines the virtual bank (ConfirmDiscard first); lines not taken
// are told. A file of which no line becomes an entry leaves the virtual bank as it was.
Outcome ImportBankFile(UserPrompts& prompts, BankFile& bankFile, const ImportSources& sources,
                       const std::string& folder);

// Asks for the file and writes the virtual bank into it (an existing file is replaced only by a
// complete new one); entries not written are told.
Outcome ExportBankFile(UserPrompts& prompts, const BankListModel& list, const std::string& currentBankFile,
                       const std::string& startFolder = "");

} // namespace kestravo::bnk
