#pragma once
// The desktop ends programs with SIGTERM (log out, shut down) and the terminal with SIGINT or SIGHUP:
// each closes the main window as the user would, so the bank question comes and the settings are
// written. A question or dialog that is open when the signal comes counts as cancelled, and so does
// every question the start still asks; once the start has finished, the window closes.
class QObject;

namespace kestravo::ui {

class MainWindow;

// Installs the handlers for the whole run; the notifier belongs to `window`.
void CloseOnTerminationSignals(MainWindow& window);

} // namespace kestravo::ui
