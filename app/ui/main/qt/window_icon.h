#pragma once
// The application's own 32 x 32 icon: a sound card edge with a row of piano keys.
#include <QIcon>

namespace kestravo::ui {

QIcon KestravoIcon();

} // namespace kestravo::ui
