#pragma once
// The main window's shortcuts beyond the menus: the window sees every key before the control with
// the focus (F1, Ctrl+0 to Ctrl+9, Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+L, Enter). Installed on the
// application; it acts only on keys meant for the main window.
#include <QObject>

class QKeyEvent;

namespace kestravo {
class MenuCommands;
}

namespace kestravo::ui {

struct MainContext;

class KeyboardPreview : public QObject {
    Q_OBJECT
public:
    // Ctrl+U and Ctrl+Shift+U run the bank popup's upload command.
    KeyboardPreview(MainContext& context, MenuCommands& commands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was used (it then goes no further).
    bool Handle(const QKeyEvent& key);

    MainContext& context_;
    MenuCommands& commands_;
};

} // namespace kestravo::ui
