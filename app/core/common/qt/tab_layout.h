#pragma once
// Placement on a page of the tab control: the design measures a tab's controls from the top of the
// tab control, including its strip of tab captions, which the page in Qt does not contain.
#include "app/core/common/qt/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>

namespace kestravo::ui {

constexpr int kTabStripTwips = 360;

inline void PlaceOnTab(QWidget* widget, int left, int top, int width, int height) {
    PlaceTwips(widget, left, top - kTabStripTwips, width, height);
}

template <typename Control>
Control* MakeControl(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    PlaceTwips(control, left, top, width, height);
    return control;
}

inline QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                            int width, int height) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    PlaceTwips(frame, left, top, width, height);
    return frame;
}

inline QGroupBox* MakeTabFrame(QWidget* page, const char* name, const char* caption, int left, int top,
                               int width, int height) {
    return MakeFrame(page, name, caption, left, top - kTabStripTwips, width, height);
}

// A label placed before its list; when its text is wider than the designed gap, it moves left so
// that the list does not cover its end.
inline QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top, QWidget* buddy = nullptr) {
    constexpr int kGapPixels = 2;
    auto* label = new QLabel(text, parent);
    PlaceAtTwips(label, left, top);
    if (buddy) {
        label->setBuddy(buddy);
        const int clearLeft = buddy->x() - kGapPixels - label->width();
        if (label->x() > clearLeft)
            label->move(std::max(0, clearLeft), label->y());
    }
    return label;
}

} // namespace kestravo::ui
