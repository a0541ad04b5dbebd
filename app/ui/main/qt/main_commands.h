#pragma once
// What each item of the menu bar and of the popup menus does.
namespace kestravo::ui {

struct MainContext;

void ConnectMenuCommands(MainContext& context);

// "&Sound Mixer": the program of SBWIN.INI "General" "Mixer"; says so when it cannot be started.
void StartSoundMixer(MainContext& context);

} // namespace kestravo::ui
