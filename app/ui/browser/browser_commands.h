#pragma once
// What the main window asks of the sound-file browser (lstDir, lstSbk, lstInstr): the start folder,
// the folder popup, showing where a virtual bank entry comes from, the browser's current file for
// the file popup, and the chosen instruments for the entry operations. SoundFileBrowser is the
// browser; tests script this interface.
#include "app/core/bank/virtual_bank.h"

#include <string>
#include <vector>

namespace kestravo {

// How a change of the browser folder went; on any failure the folder stays as it was.
enum class FolderChange { Shown, NoSuchDrive, Missing, Unreadable };

// The message for a folder the user asked for that could not be shown ("" for Shown).
std::string FolderChangeMessage(FolderChange change, const std::string& dosPath);

class BrowserCommands {
public:
    virtual ~BrowserCommands() = default;
    // The browser folder becomes `dosPath` (start-up, "Default SBK Path", "Default AWB Path").
    virtual FolderChange ShowFolder(const std::string& dosPath) = 0;
    // A drive place of the folder popup: the folder last shown on that drive, or its root. The drive
    // of the browser folder itself changes nothing.
    virtual FolderChange ShowDrive(char letter) = 0;
    // A double click on a virtual bank entry: its folder, its file and its instrument row.
    virtual FolderChange ShowEntrySource(const std::string& entryText) = 0;
    // The browser folder, a "\" unless it ends in one, and the current file of lstSbk (none: the
    // folder and "\" only).
    virtual std::string CurrentFile() const = 0;
    // The drive list of the folder popup, read afresh: "c:", "d:", ...
    virtual std::vector<std::string> Drives() const = 0;
    // The records of the current file and the selected rows of lstInstr, top to bottom.
    virtual InstrumentChoice ChosenInstruments() const = 0;
    // Ctrl+I: deselect every row when any is selected, otherwise select all.
    virtual void ToggleInstrumentSelection() = 0;
};

} // namespace kestravo
