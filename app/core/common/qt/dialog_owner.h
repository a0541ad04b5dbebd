#pragma once
// What a dialog of a feature asks of the main window that opens it: the parent it belongs to, the
// main window's CenterDialog (centred on the screen or on the main window, then always on top while
// the main window's option says so), and its SetInputEnabled for a dialog that is not modal but
// keeps the user out of the main window while it is open (the dialogs stay enabled).
#include <QWidget>
#include <functional>

namespace kestravo::ui {

struct DialogOwner {
    QWidget* window = nullptr;
    std::function<void(QWidget* dialog, bool onScreen)> centerDialog;
    std::function<void(bool enabled)> setInputEnabled = {};
};

} // namespace kestravo::ui
