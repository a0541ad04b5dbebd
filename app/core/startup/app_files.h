#pragma once
// The four file names formed once at start: what ships with the program is read from the
// application directory, what the program writes (KESTRAVO.INI, FX.DAT) lives in the settings
// directory (the same folder unless the program is installed).
#include <string>

namespace kestravo {

struct AppFiles {
    std::string applicationDirectory; // DOS path, no trailing backslash
    std::string settingsFile;         // KESTRAVO.INI
    std::string dataFile;             // KESTRAVO.DAT
    std::string fxSetFile;            // FX.DAT, the user's
    std::string shippedFxSetFile;     // FX.DAT beside the program: the sets it ships with
    std::string helpFile;             // KESTRAVO.HLP

    // The FX sets to read at start: the user's FX.DAT, else the one the program ships with.
    std::string FxSetFileToRead() const;

    static AppFiles For(const std::string& applicationDirectory, const std::string& settingsDirectory);
};

// The entries written into WIN.INI at every start so that other programs find the application.
void WriteWinIniEntries(const AppFiles& files);

} // namespace kestravo
