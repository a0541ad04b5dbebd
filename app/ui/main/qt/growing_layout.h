#pragma once
// The main window at any size: the controls keep their designed places at the designed size, and
// the room the window has beyond it goes to the virtual bank and the browser's three lists (the
// frames, the tab control and the status strip follow).
#include "app/ui/main/qt/main_controls.h"

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

namespace kestravo::ui {

class GrowingLayout : public QObject {
public:
    // `client` is the window's client area, whose designed size is the outer panel's.
    GrowingLayout(QWidget* client, const MainControls& controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shares of the extra width and height (in sixths) a control moves by and grows by.
    struct Rule {
        QWidget* widget;
        QRect designed;
        int moveX, moveY, growX, growY;
    };
    void Add(QWidget* widget, int moveX, int moveY, int growX, int growY);
    void Apply(const QSize& clientSize);

    QSize designed_;
    std::vector<Rule> rules_;
};

} // namespace kestravo::ui
