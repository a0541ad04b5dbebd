#include "app_files.h"

#include "platform/profile.h"

namespace kestravo {

AppFiles AppFiles::For(const std::string& applicationDirectory) {
    AppFiles files;
    files.applicationDirectory = applicationDirectory;
    files.settingsFile = applicationDirectory + "\\KESTRAVO.INI";
    files.dataFile = applicationDirectory + "\\KESTRAVO.DAT";
    files.fxSetFile = applicationDirectory + "\\FX.DAT";
    files.helpFile = applicationDirectory + "\\KESTRAVO.HLP";
    return files;
}

void WriteWinIniEntries(const AppFiles& files) {
    const std::string& dir = files.applicationDirectory;
    platform::WriteProfileString("Extensions", "AWB", (dir + "\\KESTRAVO.EXE").c_str());
    platform::WriteProfileString("Kestravo", "INI", files.settingsFile.c_str());
    platform::WriteProfileString("Kestravo", "HLP", files.helpFile.c_str());
    platform::WriteProfileString("Kestravo", "DLL", (dir + "\\TALMIRON.DLL").c_str());
    platform::WriteProfileString("General", "AWE Control", (dir + "\\KESTRAVO.DLL").c_str());
}

} // namespace kestravo
