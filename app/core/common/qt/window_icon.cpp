#include "app/core/common/qt/window_icon.h"

#include <QPainter>
#include <QPixmap>

namespace kestravo::ui {

QImage KestravoIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(size / 32.0, size / 32.0);
    // The card.
    painter.setPen(QColor(0, 0, 64));
    painter.setBrush(QColor(0, 96, 64));
    painter.drawRect(1, 4, 29, 23);
    // Its edge connector.
    painter.setBrush(QColor(208, 168, 0));
    painter.drawRect(6, 27, 19, 3);
    // Five white keys with the black keys between them.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (int key = 0; key < 5; ++key)
        painter.drawRect(4 + key * 5, 9, 5, 14);
    painter.setBrush(Qt::black);
    for (int key : {0, 1, 3})
        painter.drawRect(7 + key * 5, 9, 3, 8);
    painter.end();
    return image;
}

QIcon KestravoIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(KestravoIconImage(size)));
    return icon;
}

} // namespace kestravo::ui
