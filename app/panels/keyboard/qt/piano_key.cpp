#include "app/panels/keyboard/qt/piano_key.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestravo::ui {

PianoKey::PianoKey(int key, QWidget* parent) : QWidget(parent), key_(key) {
    setObjectName(QString("btKey(%1)").arg(key));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PianoKey::setColour(const QColor& colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void PianoKey::onMouse(Pressed pressed, Released released) {
    pressed_ = std::move(pressed);
    released_ = std::move(released);
}

void PianoKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PianoKey::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (pressed_)
        pressed_(key_);
}

void PianoKey::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (released_)
        released_(key_, event->button() == Qt::LeftButton);
}

} // namespace kestravo::ui
