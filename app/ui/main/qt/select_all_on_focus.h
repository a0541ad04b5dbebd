#pragma once
// The text-box rule of the application: a text box that gets the focus by the keyboard, or in any
// way while the left mouse button is not held, selects its whole text; a click places the caret.
// Installed once on the application, so it covers every text box of every window.
#include <QObject>

namespace kestravo::ui {

class SelectAllOnFocus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestravo::ui
