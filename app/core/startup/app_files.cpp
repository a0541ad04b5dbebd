#include "app/core/startup/app_files.h"

#include "platform/paths.h"
#include "platform/profile.h"

namespace kestravo {

AppFiles AppFiles::For(const std::string& applicationDirectory, const std::string& settingsDirectory) {
    AppFiles files;
    files.applicationDirectory = applicationDirectory;
    files.settingsFile = settingsDirectory + "\\KESTRAVO.INI";
    files.dataFile = applicationDirectory + "\\KESTRAVO.DAT";
    files.fxSetFile = settingsDirectory + "\\FX.DAT";
    files.shippedFxSetFile = applicationDirectory + "\\FX.DAT";
    files.helpFile = applicationDirectory + "\\KESTRAVO.HLP";
    return files;
}

std::string AppFiles::FxSetFileToRead() const {
    return platform::FileExists(fxSetFile) ? fxSetFile : shippedFxSetFile;
}

void WriteWinIniEntries(const AppFiles& files) {
    const std::string& dir = files.applicationDirectory;
    const platform::ProfileBatch batch; // the five entries reach WIN.INI in one replace
    platform::WriteProfileString("Extensions", "AWB", (dir + "\\KESTRAVO.EXE").c_str());
    platform::WriteProfileString("Kestravo", "INI", files.settingsFile.c_str());
    platform::WriteProfileString("Kestravo", "HLP", files.helpFile.c_str());
    platform::WriteProfileString("Kestravo", "DLL", (dir + "\\TALMIRON.DLL").c_str());
    platform::WriteProfileString("General", "AWE Control", (dir + "\\KESTRAVO.DLL").c_str());
}

} // namespace kestravo
