/*
 * Runs the import and the export of a bank file from the file dialog to the closing message.
 * Import reads the whole chosen file into memory and hands the entries to the bank in one step, so
 * a cancelled dialog, an unreadable file or a file without usable lines ends the command before
 * the bank is touched. Export goes the other way: it builds the complete text from the list first
 * and only then replaces the target. Lines or entries that had to be left out don't make a command
 * fail; they are listed in a message and the outcome is still Done.
 */
#include "app/core/bnk/bnk_commands.h"

#include "app/core/bnk/bnk_export.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace kestravo::bnk {

namespace {

constexpr const char* kFilter = "Linux Bank File (*.BNK)|*.bnk|All files (*.*)|*.*";
constexpr size_t kEntriesShown = 25;

std::string WithoutExtension(const std::string& title) {
    // Only the last extension is cut: "drums.old.bnk" gives "drums.old". A title whose only dot is
    // its first character is kept whole, as cutting there would leave nothing.
    const size_t dot = title.rfind('.');
    return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

} // namespace

FileDialogRequest ImportDialogRequest(const std::string& folder) {
    FileDialogRequest request;
    request.title = "Import Linux Bank File";
    request.fileName = "*.bnk";
    request.filter = kFilter;
    request.defaultExtension = "bnk";
    request.initialFolder = folder;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

FileDialogRequest ExportDialogRequest(const std::string& currentBankFile, const std::string& startFolder) {
    FileDialogRequest request;
    request.title = "Export Linux Bank File";
    request.fileName = WithoutExtension(platform::FileTitle(currentBankFile)) + ".bnk";
    request.filter = kFilter;
    request.defaultExtension = "bnk";
    request.flags = kHideReadOnly | kPathMustExist;
    request.initialFolder = startFolder;
    return request;
}

Outcome ImportBankFile(UserPrompts& prompts, BankFile& bankFile, const ImportSources& sources,
                       const std::string& folder) {
    const auto chosen = prompts.ChooseFileToOpen(ImportDialogRequest(folder));
    if (!chosen) {
        return Outcome::Cancelled;
    }
    const auto host = platform::ResolveDosPath(*chosen);
    // A path that cannot be resolved gives a default Import, whose `read` is false, so it ends in
    // the same message as a file that cannot be opened.
    const Import read = host ? ReadBankFile(*host, sources) : Import{};
    if (!read.read) {
        prompts.ShowMessage("The bank file " + *chosen + " could not be read !");
        return Outcome::Failed;
    }
    if (read.entries.empty()) {
        std::string text = "No line of " + *chosen + " became an entry; the virtual bank stays as it was.";
        if (!read.notices.empty()) {
            text += "\n" + NoticesMessage(*chosen, read.notices);
        }
        prompts.ShowMessage(text);
        return Outcome::Failed;
    }
    // A false result is taken as the user's refusal: the outcome is Cancelled and the notices are
    // not shown, since none of the lines were used.
    if (!bankFile.TakeImportedEntries(read.entries)) {
        return Outcome::Cancelled;
    }
    if (!read.notices.empty()) {
        prompts.ShowMessage(NoticesMessage(*chosen, read.notices));
    }
    return Outcome::Done;
}

Outcome ExportBankFile(UserPrompts& prompts, const BankListModel& list, const std::string& currentBankFile,
                       const std::string& startFolder) {
    const auto chosen = ChooseFileToReplace(prompts, ExportDialogRequest(currentBankFile, startFolder));
    if (!chosen) {
        return Outcome::Cancelled;
    }
    std::vector<std::string> entries;
    for (int i = 0; i < list.count(); ++i) {
        entries.push_back(list.text(i));
    }
    const Export written = BankFileText(entries, currentBankFile);
    const auto path = platform::HostPathForWrite(*chosen);
    // The path is tested first, because it is dereferenced for the replacement.
    if (!path || !platform::ReplaceFile(*path, written.text)) {
        prompts.ShowMessage("The bank file could not be written to " + *chosen + " !");
        return Outcome::Failed;
    }
    if (!written.left.empty()) {
        std::string text = std::to_string(written.left.size()) +
                           (written.left.size() == 1 ? " entry is" : " entries are") + " not in " + *chosen +
                           ":";
        // At most 25 entries are listed. With 30 left out, the message counts 30, lists 25 and
        // ends with "... and 5 more".
        for (size_t i = 0; i < written.left.size() && i < kEntriesShown; ++i) {
            text += "\n" + written.left[i];
        }
        if (written.left.size() > kEntriesShown) {
            text += "\n... and " + std::to_string(written.left.size() - kEntriesShown) + " more";
        }
        prompts.ShowMessage(text);
    }
    return Outcome::Done;
}

} // namespace kestravo::bnk
