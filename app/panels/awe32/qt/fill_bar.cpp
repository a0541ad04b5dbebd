#include "app/panels/awe32/qt/fill_bar.h"

#include <QPainter>
#include <algorithm>

namespace kestravo::ui {

FillBar::FillBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void FillBar::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent != percent_) {
        percent_ = percent;
        update();
    }
}

void FillBar::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QRect filled = contentsRect();
    filled.setWidth(filled.width() * percent_ / 100);
    // A light shade of the selection colour, so that the text on it keeps the window's text colour.
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(90);
    QPainter(this).fillRect(filled, shade);
}

} // namespace kestravo::ui
