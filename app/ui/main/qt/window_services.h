#pragma once
// The window services that every window of the application uses: always on top and dialog
// centring. The main window offers them with its own state (MainWindow::ApplyOnTop, CenterDialog).
#include "app/core/common/geometry.h"

class QWidget;

namespace kestravo::ui {

// Gives a window the topmost attribute or takes it away; a shown window stays shown.
void SetTopmost(QWidget* window, TopmostChange change);

// Places `dialog` in the centre of the screen (onScreen) or of `mainWindow` (outer sizes).
void PlaceCentred(QWidget* dialog, const QWidget* mainWindow, bool onScreen);

} // namespace kestravo::ui
