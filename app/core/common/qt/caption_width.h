#pragma once
// A window's caption is never cut by the window manager: the window is at least as wide as its
// caption in the title bar's font, with room for the title bar's buttons.
class QWidget;

namespace kestravo::ui {

// The least width (pixels) that shows the window's whole caption.
int CaptionWidth(const QWidget* window);
// Widens the window (a fixed-size one too) to CaptionWidth when it is narrower.
void KeepCaptionWhole(QWidget* window);

} // namespace kestravo::ui
