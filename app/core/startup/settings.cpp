#include "settings.h"

#include "platform/profile.h"
#include "platform/text_helpers.h"

namespace kestravo {

namespace {

int ReadInt(const std::string& file, const char* section, const char* key, int def) {
    return platform::GetPrivateProfileInt(section, key, def, file.c_str());
}

void Write(const std::string& file, const char* section, const std::string& key, const std::string& value) {
    // A value that cannot be written is ignored.
    platform::WritePrivateProfileString(section, key.c_str(), value.c_str(), file.c_str());
}

std::string RecentKey(int n) {
    return "File" + std::to_string(n);
}

} // namespace

std::string BoxText(bool checked) {
    return checked ? "-1" : " 0";
}

Settings ReadSettings(const std::string& settingsFile) {
    Settings settings;
    settings.left = ReadInt(settingsFile, "Window", "Left", -1);
    settings.top = ReadInt(settingsFile, "Window", "Top", -1);
    settings.windowState = ReadInt(settingsFile, "Window", "State", 0);
    settings.defaultPath = platform::ReadProfileText("Settings", "DefaultPath", "C:\\", settingsFile.c_str());
    settings.defaultPathAwb =
        platform::ReadProfileText("Settings", "DefaultPathAWB", "C:\\", settingsFile.c_str());
    for (Option option : kAllOptions) {
        const int def = (option == Option::KnownFX) ? -1 : 0;
        settings.options[static_cast<int>(option)] =
            ReadInt(settingsFile, "Settings", OptionSettingsKey(option), def) != 0;
    }
    for (int n = 1; n <= 6; ++n) {
        settings.recentFiles[n - 1] =
            platform::ReadProfileText("URL", RecentKey(n).c_str(), "", settingsFile.c_str());
    }
    return settings;
}

bool ReadKeyboardSetting(const std::string& settingsFile) {
    return ReadInt(settingsFile, "Settings", "Keyboard", 0) != 0;
}

void SaveSettings(const std::string& settingsFile, const Settings& settings) {
    platform::ProfileBatch batch;
    Write(settingsFile, "Window", "State", std::to_string(settings.windowState));
    if (settings.windowState == 0) {
        Write(settingsFile, "Window", "Left", std::to_string(settings.left));
        Write(settingsFile, "Window", "Top", std::to_string(settings.top));
    }
    Write(settingsFile, "Settings", "DefaultPath", settings.defaultPath);
    Write(settingsFile, "Settings", "DefaultPathAWB", settings.defaultPathAwb);
    static constexpr Option kSaveOrder[] = {
        Option::AutomaticOnChange, Option::DisplayUsed, Option::SaveLoadBank, Option::DockKeyboard,
        Option::KeepMidi,          Option::OnTop,       Option::KnownFX,      Option::AutomaticFX};
    for (Option option : kSaveOrder) {
        Write(settingsFile, "Settings", OptionSettingsKey(option), BoxText(settings.option(option)));
    }
    Write(settingsFile, "Settings", "Keyboard", BoxText(settings.keyboardOpen));
    for (int n = 1; n <= 6; ++n) {
        Write(settingsFile, "URL", RecentKey(n), settings.recentFiles[n - 1]);
    }
}

KeyboardWindowSettings ReadKeyboardWindowSettings(const std::string& settingsFile) {
    KeyboardWindowSettings settings;
    settings.top = ReadInt(settingsFile, "Keyboard", "Top", -1);
    settings.left = ReadInt(settingsFile, "Keyboard", "Left", -1);
    settings.rootKey = ReadInt(settingsFile, "Keyboard", "RootKey", 3);
    return settings;
}

void SaveKeyboardWindowSettings(const std::string& settingsFile, const KeyboardWindowSettings& settings,
                                bool storePosition) {
    platform::ProfileBatch batch;
    if (storePosition) {
        Write(settingsFile, "Keyboard", "Top", std::to_string(settings.top));
        Write(settingsFile, "Keyboard", "Left", std::to_string(settings.left));
    }
    Write(settingsFile, "Keyboard", "RootKey", std::to_string(settings.rootKey));
}

bool ReadPlayMusic(const std::string& settingsFile) {
    return ReadInt(settingsFile, "Settings", "PlayMusic", -1) != 0;
}

void SavePlayMusic(const std::string& settingsFile, bool play) {
    Write(settingsFile, "Settings", "PlayMusic", BoxText(play));
}

SysExTextParts ReadSysExTextParts(const std::string& settingsFile) {
    SysExTextParts parts;
    parts.prev = platform::ReadProfileText("SysEx", "Prev", "F0 41 57 45", settingsFile.c_str());
    parts.post = platform::ReadProfileText("SysEx", "Post", "F7", settingsFile.c_str());
    parts.separator = platform::ReadProfileText("SysEx", "Seperator", " ", settingsFile.c_str());
    return parts;
}

} // namespace kestravo
