#pragma once
// What the main window's keys and popups ask of the sound-file browser (lstDir, lstSbk, lstInstr)
// beyond the folder seam of the core. The browser is a later piece of work; until then
// NotAvailableBrowserCommands does nothing and says so.
#include "seams.h"
#include "virtual_bank.h"

#include <string>

namespace kestravo::ui {

class BrowserCommands {
public:
    virtual ~BrowserCommands() = default;
    // "Default SBK Path" / "Default AWB Path" of the folder popup: the browser shows that folder
    // (a folder that does not exist is ignored).
    virtual SeamResult ShowFolder(const std::string& dosPath) = 0;
    // A drive place of the folder popup: the browser folder becomes that drive's current folder.
    virtual SeamResult ShowDrive(char letter) = 0;
    // The records of the current file and the selected rows of lstInstr, top to bottom.
    virtual InstrumentChoice ChosenInstruments() const = 0;
    // A double click on an entry of lstBank: the browser shows where the entry comes from.
    virtual SeamResult ShowEntrySource() = 0;
    // The browser folder and the current entry of lstSbk (DOS path); "" when there is none.
    virtual std::string CurrentFile() const = 0;
};

class NotAvailableBrowserCommands : public BrowserCommands {
public:
    SeamResult ShowFolder(const std::string&) override { return SeamResult::NotAvailableYet; }
    SeamResult ShowDrive(char) override { return SeamResult::NotAvailableYet; }
    InstrumentChoice ChosenInstruments() const override { return {}; }
    SeamResult ShowEntrySource() override { return SeamResult::NotAvailableYet; }
    std::string CurrentFile() const override { return {}; }
};

} // namespace kestravo::ui
