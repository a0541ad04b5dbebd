#pragma once
// One run of the program: the installed drivers running, TALMIRON bound next to the program, the help
// viewer and the main window over them. The program, the screenshot tool and the start benchmark
// all start this way.
#include "app/ui/main/qt/help_window.h"
#include "app/ui/main/qt/main_window.h"
#include "platform/drivers.h"

#include <QStringList>
#include <memory>

namespace kestravo::ui {

class ProgramSession {
public:
    // Binds TALMIRON; without it there is no window and error() says why.
    explicit ProgramSession(UserPrompts& prompts);

    bool ok() const { return window_ != nullptr; }
    const std::string& error() const { return talmiron_.error(); }
    MainWindow& window() { return *window_; }
    const TalmironApi& talmiron() const { return talmiron_.api(); }
    // The load step, then the window shown; false when the application must end (see LoadAndShow).
    bool Start(const QStringList& arguments);

private:
    // The system's installed drivers (the SysEx driver) run before TALMIRON is bound and end after
    // the window is gone, as the system ran them around every program.
    platform::RunningDrivers drivers_;
    TalmironLibrary talmiron_;
    QtHelpViewer help_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace kestravo::ui
