#pragma once
// What a dialog of a feature asks of the main window that opens it: the parent it belongs to and
// the main window's CenterDialog (centred on the screen or on the main window, then always on top
// while the main window's option says so).
#include <QWidget>
#include <functional>

namespace kestravo::ui {

struct DialogOwner {
    QWidget* window = nullptr;
    std::function<void(QWidget* dialog, bool onScreen)> centerDialog;
};

} // namespace kestravo::ui
