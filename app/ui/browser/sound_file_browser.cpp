/*
 * Keeps the browser's folder, its rows and files, the current file, and the records and instrument
 * rows loaded from it. Folder changes from a row, a drive or a bank entry all go through
 * ShowFolder, which makes its checks before it changes any member, so a failure leaves the old
 * folder in place. ChooseFile then loads one file of that folder. The observer hears of a folder
 * once its state is complete, but of a file before its records are read.
 */
#include "app/ui/browser/sound_file_browser.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/user_prompts.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace kestravo {

namespace fs = std::filesystem;

namespace {

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Gives the letter in upper case, or nullopt for a path that does not start with a letter and a
// colon, such as a host path.
std::optional<char> DriveOf(std::string_view dosPath) {
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        const char letter = UpperLetter(dosPath[0]);
        if (letter >= 'A' && letter <= 'Z') {
            return letter;
        }
    }
    return std::nullopt;
}

// The letter is compared as it stands, so callers pass it in upper case.
bool DriveMapped(char letter) {
    const std::vector<char> drives = platform::ListDrives();
    return std::find(drives.begin(), drives.end(), letter) != drives.end();
}

std::string DriveRoot(char letter) {
    return std::string{letter, ':', '\\'};
}

// The folder as the browser shows it: the drive letter in upper case, then the names as the host
// has them ("c:\sounds\" shows as "C:\Sounds"); a root keeps its "\". A host path ("/...") is given
// by the drive that covers it.
std::optional<std::string> ShownFolder(std::string_view dosPath, const fs::path& host) {
    const auto drive = DriveOf(dosPath);
    if (!drive) {
        const auto dos = platform::DosPathFor(host);
        // A path without a drive letter is turned into a DOS path and handled as one; nullopt when
        // no drive covers the folder.
        return dos ? ShownFolder(*dos, host) : std::nullopt;
    }
    const auto root = platform::ResolveDosPath(DriveRoot(*drive));
    if (!root) {
        return std::nullopt;
    }
    std::string shown = DriveRoot(*drive);
    bool first = true;
    // With C: at /dos and the folder /dos/Sounds/GM, the relative names are Sounds and GM, which
    // gives "C:\Sounds\GM".
    for (const fs::path& name : host.lexically_relative(*root)) {
        // The root relative to itself is ".", which must not show up as a name.
        if (name == "." || name.empty()) {
            continue;
        }
        if (!first) {
            shown += '\\';
        }
        shown += name.string();
        first = false;
    }
    return shown;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    size_t start = 3; // after "C:\"
    while (start < folder.size()) {
        // After the last "\" find returns npos; min turns that into the length, so the last name
        // is taken too.
        const size_t end = std::min(folder.find('\\', start), folder.size());
        // Two "\" in a row or one at the end enclose no name and add none.
        if (end > start) {
            names.push_back(folder.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

} // namespace

// For "C:\Sounds\GM" with the subfolder "Old" the rows are "C:\" at level 0, "Sounds" at 1 and
// "GM" at 2, all open, then "Old" at 3, closed. A text too short to hold a root gives no rows.
std::vector<FolderRow> FolderRows(const std::string& folder, const std::vector<std::string>& subFolders) {
    std::vector<FolderRow> rows;
    if (folder.size() < 3) {
        return rows;
    }
    std::string path = folder.substr(0, 3);
    rows.push_back({path, path, 0, true});
    int level = 0;
    for (const std::string& name : FolderNames(folder)) {
        path = platform::JoinDosPath(path, name);
        rows.push_back({name, path, ++level, true});
    }
    for (const std::string& name : subFolders) {
        rows.push_back({name, platform::JoinDosPath(folder, name), level + 1, false});
    }
    return rows;
}

int SoundFileBrowser::currentFolderRow() const {
    // The root is row 0 and each name of the path adds one row, so the number of names is the
    // current folder's row: 2 for "C:\Sounds\GM", 0 for "C:\".
    return folder_.empty() ? -1 : static_cast<int>(FolderNames(folder_).size());
}

FolderChange SoundFileBrowser::OpenFolderRow(int row) {
    if (row < 0 || row >= static_cast<int>(folderRows_.size())) {
        // A row outside the list changes nothing and counts as Shown, so that no message follows.
        return FolderChange::Shown;
    }
    const std::string path = folderRows_[row].path; // the rows change with the folder
    return ShowFolder(path);
}

FolderChange SoundFileBrowser::ShowFolder(const std::string& dosPath) {
    const auto drive = DriveOf(dosPath);
    // A path without a drive letter skips this test and is left to the resolving below.
    if (drive && !DriveMapped(*drive)) {
        return FolderChange::NoSuchDrive;
    }
    const auto host = platform::ResolveDosPath(dosPath);
    if (!host) {
        return FolderChange::Missing;
    }
    platform::FolderContents contents =
        platform::ReadHostFolder(*host, platform::PatternFilter(kSoundFilePatterns));
    const auto shown = ShownFolder(dosPath, *host);
    if (contents.status != platform::FolderStatus::Read || !shown) {
        // A folder that was read but that no drive covers is reported as Missing as well.
        return contents.status == platform::FolderStatus::Unreadable ? FolderChange::Unreadable
                                                                     : FolderChange::Missing;
    }
    folder_ = *shown;
    folderRows_ = FolderRows(folder_, contents.folders);
    files_ = std::move(contents.files);
    currentFile_ = -1;
    // The shown folder starts with its drive letter in upper case, which is the form ShowDrive
    // looks up.
    lastFolderOnDrive_[folder_[0]] = folder_;
    // The records stay until the next file is chosen; only the rows go.
    instrumentRows_.Clear();
    // Told last, since the observer reads the new rows and files back from here.
    if (observer_ != nullptr) {
        observer_->FolderShown();
    }
    return FolderChange::Shown;
}

FolderChange SoundFileBrowser::ShowDrive(char letter) {
    letter = UpperLetter(letter);
    if (!folder_.empty() && folder_[0] == letter) {
        return FolderChange::Shown;
    }
    if (!DriveMapped(letter)) {
        return FolderChange::NoSuchDrive;
    }
    const auto last = lastFolderOnDrive_.find(letter);
    // The remembered folder may be gone by now; then the drive's root is tried instead.
    if (last != lastFolderOnDrive_.end() && ShowFolder(last->second) == FolderChange::Shown) {
        return FolderChange::Shown;
    }
    return ShowFolder(DriveRoot(letter));
}

void SoundFileBrowser::ChooseFile(int index) {
    if (index < 0 || index >= static_cast<int>(files_.size())) {
        return;
    }
    currentFile_ = index;
    // The observer is told before the load, so the file can be marked as current while its records
    // are still being read.
    if (observer_ != nullptr) {
        observer_->FileChosen();
    }
    // A negative selectedBank is passed on as bank 0.
    records_ = LoadInstrumentList(CurrentFile(), talmiron_, status_, std::max(0, bankCombo_.selectedBank()));
    instrumentRows_.Clear();
    for (const InstrumentRecord& record : records_) {
        // The list sorts its rows by text, so a row number is not an index into records_; a row's
        // record has to be found by its text.
        instrumentRows_.Add(InstrumentLine(record));
    }
}

// Only the folder decides the result: a file or preset that is not found still returns Shown, with
// the browser left in that folder. ShowFolder has to come first, because the file is looked up in
// the list it fills.
FolderChange SoundFileBrowser::ShowEntrySource(const std::string& entryText) {
    const BankEntry entry(entryText);
    const std::string& file = entry.file();
    const std::string folder = FolderPart(file);
    const FolderChange change = ShowFolder(folder);
    if (change != FolderChange::Shown) {
        return change;
    }
    // The name as stored first; else, as DOS would open it, the first name that differs only in case.
    const std::string name = file.substr(file.rfind('\\') + 1);
    auto match = std::find(files_.begin(), files_.end(), name);
    if (match == files_.end()) {
        match = std::find_if(files_.begin(), files_.end(),
                             [&name](const std::string& f) { return platform::SameDosName(f, name); });
    }
    if (match == files_.end()) {
        return FolderChange::Shown;
    }
    ChooseFile(static_cast<int>(match - files_.begin()));
    const int number = entry.number();
    const int bank = entry.sourceBank();
    for (int row = 0; row < instrumentRows_.count(); ++row) {
        if (LineShowsPreset(instrumentRows_.text(row), bank, number)) {
            // Earlier selections are dropped first, so that the entry's row does not join rows
            // chosen before.
            instrumentRows_.SelectAll(false);
            instrumentRows_.setSelected(row, true);
            instrumentRows_.setCurrentIndex(row);
        }
    }
    return FolderChange::Shown;
}

std::string SoundFileBrowser::CurrentFile() const {
    return platform::JoinDosPath(folder_, currentFile_ >= 0 ? files_[currentFile_] : std::string());
}

std::vector<std::string> SoundFileBrowser::Drives() const {
    std::vector<std::string> drives;
    for (char letter : platform::ListDrives()) {
        // The drive list holds upper case letters and the popup shows lower case: 'C' becomes
        // "c:".
        drives.push_back(std::string{static_cast<char>(letter - 'A' + 'a'), ':'});
    }
    return drives;
}

InstrumentChoice SoundFileBrowser::ChosenInstruments() const {
    // Rows are handed over as texts, with the file's whole record list beside them to find their
    // records in.
    InstrumentChoice choice{records_, {}};
    for (int row : instrumentRows_.selectedIndexes()) {
        choice.rows.push_back(instrumentRows_.text(row));
    }
    return choice;
}

void SoundFileBrowser::ToggleInstrumentSelection() {
    instrumentRows_.ToggleSelectAll();
}

} // namespace kestravo
