#pragma once
// What every run of the program does around its main window: the application's font and text-box
// rule, and the start of the main window (load step, then shown or ended).
#include <QStringList>

class QApplication;

namespace kestravo::ui {

class MainWindow;

// The design font ("MS Sans Serif" 8.25 pt, a close sans serif where it is missing) and the
// select-all rule of every text box.
void SetUpApplication(QApplication& application);

// Gives the window the command line (the program's arguments without its name), runs the load step
// and shows the window. False when the application must end at once; the window is then closed
// where the load step asks for it.
bool LoadAndShow(MainWindow& window, const QStringList& arguments);

} // namespace kestravo::ui
