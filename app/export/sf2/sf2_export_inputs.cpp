/*
 * Finds out whether an output path leads to a file that the export reads. Paths are turned into
 * device and inode pairs and compared as such, first with the bank file and then with each
 * distinct entry file.
 */
#include "app/export/sf2/sf2_export_inputs.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "platform/paths.h"

#include <set>
#include <sys/stat.h>

namespace kestravo {

namespace {

// An inode number is unique only within its device, so both are compared.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const auto host = platform::ResolveDosPath(path);
    // stat follows symbolic links, so a link has the identity of its target.
    struct stat status {};
    if (!host || ::stat(host->c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

} // namespace

std::optional<std::string> OutputIsAnInput(const std::string& outFile, const std::string& bankFile,
                                           const std::vector<std::string>& entries) {
    const auto output = IdentityOf(outFile);
    // This return also protects the comparisons below: two empty optionals are equal, so a missing
    // output would otherwise match a missing input.
    if (!output) {
        return std::nullopt;
    }
    if (IdentityOf(bankFile) == output) {
        return bankFile;
    }
    std::set<std::string> looked; // a bank holds many presets of one file
    for (const std::string& entry : entries) {
        const std::string file = BankEntry(entry).file();
        // insert reports false for a name already seen, which skips another file lookup.
        if (looked.insert(file).second && IdentityOf(file) == output) {
            return file;
        }
    }
    return std::nullopt;
}

std::string OutputIsAnInputMessage(const std::string& input) {
    return input + " is one of the files the export reads: choose another file for the SoundFont 2 file !";
}

} // namespace kestravo
