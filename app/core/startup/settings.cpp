/*
 * Moves the program's settings between the profile file and plain structs. The readers give a
 * default for each key, so a file without these keys still yields complete values. The savers send
 * each key through Write, and those with several keys keep a ProfileBatch alive until the last one
 * is written. ReadSettings and SaveSettings are not mirror images: the "Keyboard" flag is saved
 * with the rest but read by a function of its own.
 */
#include "app/core/startup/settings.h"

#include "platform/profile.h"

namespace kestravo {

namespace {

void Write(const std::string& file, const char* section, const std::string& key, const std::string& value) {
    // A value that cannot be written is ignored.
    platform::WritePrivateProfileString(section, key.c_str(), value.c_str(), file.c_str());
}

// The numbers in the keys start at 1 while the array starts at 0, so "File1" belongs to
// recentFiles[0] and "File6" to recentFiles[5].
std::string RecentKey(int n) {
    return "File" + std::to_string(n);
}

} // namespace

// The readers of these flags test for a value other than 0, so "-1" comes back as true.
std::string BoxText(bool checked) {
    return checked ? "-1" : " 0";
}

Settings ReadSettings(const std::string& settingsFile) {
    // One reading: the file's name is resolved once for all its keys.
    const platform::ProfileReader file(settingsFile.c_str());
    Settings settings;
    settings.left = file.Int("Window", "Left", -1);
    settings.top = file.Int("Window", "Top", -1);
    settings.width = file.Int("Window", "Width", -1);
    settings.height = file.Int("Window", "Height", -1);
    settings.windowState = file.Int("Window", "State", 0);
    settings.defaultPath = file.Text("Settings", "DefaultPath", "C:\\");
    settings.defaultPathAwb = file.Text("Settings", "DefaultPathAWB", "C:\\");
    for (Option option : kAllOptions) {
        // A missing KnownFX key reads as -1 and therefore as set; the other options read as 0,
        // clear, when their key is missing.
        const int def = (option == Option::KnownFX) ? -1 : 0;
        settings.options[static_cast<int>(option)] =
            file.Int("Settings", OptionSettingsKey(option), def) != 0;
    }
    for (int n = 1; n <= 6; ++n) {
        settings.recentFiles[n - 1] = file.Text("URL", RecentKey(n).c_str(), "");
    }
    return settings;
}

bool ReadKeyboardSetting(const std::string& settingsFile) {
    return platform::GetPrivateProfileInt("Settings", "Keyboard", 0, settingsFile.c_str()) != 0;
}

void SaveSettings(const std::string& settingsFile, const Settings& settings) {
    platform::ProfileBatch batch;
    Write(settingsFile, "Window", "State", std::to_string(settings.windowState));
    // In any other state the four placement keys are left alone, so the file keeps the placement
    // last saved from a normal window.
    if (settings.windowState == 0) {
        Write(settingsFile, "Window", "Left", std::to_string(settings.left));
        Write(settingsFile, "Window", "Top", std::to_string(settings.top));
        // The size is stored as a pair or not at all: a width of 9000 with a height of -1 writes
        // neither, and the -1 marker never replaces a stored size.
        if (settings.width > 0 && settings.height > 0) {
            Write(settingsFile, "Window", "Width", std::to_string(settings.width));
            Write(settingsFile, "Window", "Height", std::to_string(settings.height));
        }
    }
    Write(settingsFile, "Settings", "DefaultPath", settings.defaultPath);
    Write(settingsFile, "Settings", "DefaultPathAWB", settings.defaultPathAwb);
    // This list is separate from kAllOptions, which ReadSettings walks. An option added only there
    // would be read at start but never saved.
    static constexpr Option kSaveOrder[] = {
        Option::AutomaticOnChange, Option::DisplayUsed, Option::SaveLoadBank, Option::DockKeyboard,
        Option::KeepMidi,          Option::OnTop,       Option::KnownFX,      Option::AutomaticFX};
    for (Option option : kSaveOrder) {
        Write(settingsFile, "Settings", OptionSettingsKey(option), BoxText(settings.option(option)));
    }
    // ReadSettings does not fill keyboardOpen, so the caller has to set it before saving;
    // otherwise its default false is written.
    Write(settingsFile, "Settings", "Keyboard", BoxText(settings.keyboardOpen));
    // All six keys are written, empty ones too, so a list that became shorter overwrites the names
    // of a longer one.
    for (int n = 1; n <= 6; ++n) {
        Write(settingsFile, "URL", RecentKey(n), settings.recentFiles[n - 1]);
    }
}

KeyboardWindowSettings ReadKeyboardWindowSettings(const std::string& settingsFile) {
    const platform::ProfileReader file(settingsFile.c_str());
    KeyboardWindowSettings settings;
    settings.top = file.Int("Keyboard", "Top", -1);
    settings.left = file.Int("Keyboard", "Left", -1);
    settings.rootKey = file.Int("Keyboard", "RootKey", 3);
    return settings;
}

void SaveKeyboardWindowSettings(const std::string& settingsFile, const KeyboardWindowSettings& settings,
                                bool storePosition) {
    platform::ProfileBatch batch;
    // When the position is skipped, the file keeps the one stored earlier.
    if (storePosition) {
        Write(settingsFile, "Keyboard", "Top", std::to_string(settings.top));
        Write(settingsFile, "Keyboard", "Left", std::to_string(settings.left));
    }
    Write(settingsFile, "Keyboard", "RootKey", std::to_string(settings.rootKey));
}

// The default of -1 makes a missing key count as true: music is on until SavePlayMusic has stored
// " 0".
bool ReadPlayMusic(const std::string& settingsFile) {
    return platform::GetPrivateProfileInt("Settings", "PlayMusic", -1, settingsFile.c_str()) != 0;
}

void SavePlayMusic(const std::string& settingsFile, bool play) {
    Write(settingsFile, "Settings", "PlayMusic", BoxText(play));
}

SysExTextParts ReadSysExTextParts(const std::string& settingsFile) {
    const platform::ProfileReader file(settingsFile.c_str());
    SysExTextParts parts;
    parts.prev = file.Text("SysEx", "Prev", "F0 41 57 45");
    parts.post = file.Text("SysEx", "Post", "F7");
    // The key has to stay spelled as it is here, because a value stored under this name would
    // otherwise not be found and the blank would be used.
    parts.separator = file.Text("SysEx", "Seperator", " ");
    return parts;
}

} // namespace kestravo
