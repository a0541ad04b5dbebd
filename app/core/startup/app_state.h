#pragma once
// The state shared by the whole application: one copy from the load step to the end of the close step.
#include "app/core/startup/app_files.h"
#include "app/core/startup/recent_files.h"

#include <string>

namespace kestravo {

inline constexpr const char* kNewBankFile = "new";
inline constexpr const char* kVersion = "2.49";

struct AppState {
    AppFiles files;
    std::string currentBankFile = kNewBankFile; // full DOS path, or "new" for a bank never saved
    bool midiActive = false;
    bool firstActivation = true;
    bool wasMinimised = false;
    RecentFiles recentFiles;
    std::string sbkEditor;   // SBWIN.INI "General" "SBKEdit"
    std::string wavEditor;   // SBWIN.INI "General" "WAVEdit"
    std::string commandLine; // DOS path of the bank to open at start, "" for a new bank
};

// The window caption: the file title of the bank file, " - KESTRAVO V 2.49".
std::string TitleFor(const std::string& currentBankFile);

} // namespace kestravo
