#pragma once
// The sound-file browser of the "Soundfonts" frame as a model: the folder list lstDir over DOS paths,
// the file list lstSbk of the browser folder with the SBK, SF2, AWB and WAV files, and the instrument
// list lstInstr with the records of the current file. The Qt view shows it and reports the user's
// choices back.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/ui/browser/browser_commands.h"

#include <map>
#include <string>
#include <vector>

namespace kestravo {

// The patterns of lstSbk.
inline constexpr const char* kSoundFilePatterns = "*.sbk;*.sf2;*.sf3;*.awb;*.wav;*.flac;*.aif;*.aiff;*.aifc;*.ogg;*.oga";

// One line of lstDir: the drive root, the folders above the browser folder and the browser folder
// itself are open folders; below them its sub-folders.
struct FolderRow {
    std::string name; // "C:\" for the root
    std::string path; // the DOS path the row opens
    int level = 0;    // 0 for the root
    bool open = false;
    bool operator==(const FolderRow&) const = default;
};

// The rows of lstDir for a browser folder ("C:\SOUNDS\SBK", or "C:\" for a root) and its sub-folders.
std::vector<FolderRow> FolderRows(const std::string& folder, const std::vector<std::string>& subFolders);

class SoundFileBrowser : public BrowserCommands {
public:
    // What the view mirrors besides lstInstr, which it shows through instrumentRows()'s observer.
    struct Observer {
        virtual ~Observer() = default;
        virtual void FolderShown() = 0; // lstDir and lstSbk anew
        virtual void FileChosen() = 0;  // the current entry of lstSbk
    };

    SoundFileBrowser(const TalmironApi& talmiron, StatusLine& status, const BankComboModel& bankCombo)
        : talmiron_(talmiron), status_(status), bankCombo_(bankCombo) {}

    void setObserver(Observer* observer) { observer_ = observer; }

    // lstDir: the browser folder ("C:\SOUNDS\SBK"; a root ends in "\"), its rows and the current row.
    const std::string& folder() const { return folder_; }
    const std::vector<FolderRow>& folderRows() const { return folderRows_; }
    int currentFolderRow() const;
    // The user opened a row of lstDir.
    FolderChange OpenFolderRow(int row);

    // lstSbk: the files of the browser folder and the current one (-1 when none).
    const std::vector<std::string>& files() const { return files_; }
    int currentFileIndex() const { return currentFile_; }
    // A file became current: its records are built and lstInstr lists them.
    void ChooseFile(int index);

    // lstInstr and the records behind its rows.
    SortedListModel& instrumentRows() { return instrumentRows_; }
    const SortedListModel& instrumentRows() const { return instrumentRows_; }
    const InstrumentRecords& records() const { return records_; }

    // BrowserCommands
    FolderChange ShowFolder(const std::string& dosPath) override;
    FolderChange ShowDrive(char letter) override;
    FolderChange ShowEntrySource(const std::string& entryText) override;
    std::string CurrentFile() const override;
    std::vector<std::string> Drives() const override;
    InstrumentChoice ChosenInstruments() const override;
    void ToggleInstrumentSelection() override;

private:
    const TalmironApi& talmiron_;
    StatusLine& status_;
    const BankComboModel& bankCombo_;
    Observer* observer_ = nullptr;

    std::string folder_;
    std::vector<FolderRow> folderRows_;
    std::vector<std::string> files_;
    int currentFile_ = -1;
    InstrumentRecords records_;
    SortedListModel instrumentRows_;
    std::map<char, std::string> lastFolderOnDrive_; // each drive's current folder
};

} // namespace kestravo
