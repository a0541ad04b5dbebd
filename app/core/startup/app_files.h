#pragma once
// The four file names formed once at start from the application directory.
#include <string>

namespace kestravo {

struct AppFiles {
    std::string applicationDirectory; // DOS path, no trailing backslash
    std::string settingsFile;         // KESTRAVO.INI
    std::string dataFile;             // KESTRAVO.DAT
    std::string fxSetFile;            // FX.DAT
    std::string helpFile;             // KESTRAVO.HLP

    static AppFiles For(const std::string& applicationDirectory);
};

// The entries written into WIN.INI at every start so that other programs find the application.
void WriteWinIniEntries(const AppFiles& files);

} // namespace kestravo
