#pragma once
// The desktop ends programs with SIGTERM (log out, shut down) and the terminal with SIGINT or SIGHUP:
// each closes the main window as the user would, so the bank question comes and the settings are
// written. A signal that arrives while the program is still starting waits for the start to finish.
class QObject;

namespace kestravo::ui {

class MainWindow;

// Installs the handlers for the whole run; the notifier belongs to `window`.
void CloseOnTerminationSignals(MainWindow& window);

} // namespace kestravo::ui
