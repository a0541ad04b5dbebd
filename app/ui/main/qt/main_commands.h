#pragma once
// What each item of the menu bar and of the popup menus does.
#include <string>

namespace kestravo::ui {

struct MainContext;

void ConnectMenuCommands(MainContext& context);
// The popups of the sound-file browser's folder and file lists: poplstDir and poplstSBK.
void ConnectBrowserPopups(MainContext& context);

// "&Sound Mixer": the program of SBWIN.INI "General" "Mixer", else the desktop's mixer
// (`desktop_mixer.h`); says so, with what was tried, when it cannot be started.
void StartSoundMixer(MainContext& context);
// A configured command line, with a file as its last argument when given, started without a shell;
// when it is empty or cannot be started, "Could not start that application !" and the command.
void StartConfiguredProgram(MainContext& context, const std::string& commandLine,
                            const std::string& file = {});
std::string CannotStartMessage(const std::string& commandLine, const std::string& file = {});

} // namespace kestravo::ui
