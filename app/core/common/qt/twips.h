#pragma once
// The window designs are given in twips; on screen one logical pixel stands for 15 twips.
#include <QWidget>

namespace kestravo::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Labels and check boxes of the design carry only a position: they take the size their text needs.
inline void PlaceAtTwips(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(Pixels(left), Pixels(top));
}

} // namespace kestravo::ui
