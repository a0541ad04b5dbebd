#pragma once
// KESTRAVO.INI: the settings read at start and written at close.
#include "app/core/startup/options.h"

#include <array>
#include <string>

namespace kestravo {

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

struct Settings {
    int windowState = 0;
    int left = -1; // twips; -1 keeps the designed position
    int top = -1;
    int width = -1; // twips, the window without its frame; -1 keeps the designed size
    int height = -1;
    std::string defaultPath = "C:\\";    // SBK and WAV files, txtDefaultPath(0)
    std::string defaultPathAwb = "C:\\"; // AWB files, txtDefaultPath(1)
    std::array<bool, kOptionCount> options{false, false, false, false, false, false, true, false};
    bool keyboardOpen = false; // "Settings" "Keyboard", read at the first activation only
    std::array<std::string, 6> recentFiles;

    bool option(Option o) const { return options[static_cast<int>(o)]; }
};

// The form of a check box (and of "Keyboard") in the file: "-1" set, " 0" clear.
std::string BoxText(bool checked);

// Everything read by the load step; "Keyboard" keeps its default.
Settings ReadSettings(const std::string& settingsFile);
// "Settings" "Keyboard": non-zero re-opens the virtual keyboard at the next start.
bool ReadKeyboardSetting(const std::string& settingsFile);
// Writes everything marked for close, in its order; "Left" and "Top" only when the state is 0.
void SaveSettings(const std::string& settingsFile, const Settings& settings);

// Keys owned by other windows but kept in the same file.
struct KeyboardWindowSettings {
    int left = -1; // -1 when not stored
    int top = -1;
    int rootKey = 3;
};
KeyboardWindowSettings ReadKeyboardWindowSettings(const std::string& settingsFile);
// `storePosition` false when the window was minimised or maximised: only "RootKey" is written.
void SaveKeyboardWindowSettings(const std::string& settingsFile, const KeyboardWindowSettings& settings,
                                bool storePosition);
bool ReadPlayMusic(const std::string& settingsFile);
void SavePlayMusic(const std::string& settingsFile, bool play);

struct SysExTextParts {
    std::string prev = "F0 41 57 45";
    std::string post = "F7";
    std::string separator = " ";
};
SysExTextParts ReadSysExTextParts(const std::string& settingsFile);

} // namespace kestravo
