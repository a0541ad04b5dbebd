#pragma once
// The about box's pictures, drawn here in the 16 colours of the card's time: the logo (160 x 120)
// and one bitmap of 480 x 720 holding the 18 animation frames (3 columns, 6 rows, 160 x 120 each).
#include <QImage>

namespace kestravo::ui {

QImage AboutLogo();
QImage AboutAnimationStrip();
// Frame n (0 to 17, row by row) of the strip, as the picture clip cuts it.
QImage AboutFrame(const QImage& strip, int n);

} // namespace kestravo::ui
