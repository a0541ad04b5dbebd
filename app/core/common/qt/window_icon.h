#pragma once
// The application's own icon: a sound card edge with a row of piano keys, drawn on a 32 x 32 grid
// and scaled to any size (the window's icon, and the icon theme's sizes of an installed copy).
#include <QIcon>
#include <QImage>

namespace kestravo::ui {

QImage KestravoIconImage(int size);
QIcon KestravoIcon();

} // namespace kestravo::ui
