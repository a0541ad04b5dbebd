#pragma once
// Placement on a page of the tab control: the design measures a tab's controls from the top of the
// tab control, including its strip of tab captions, which the page in Qt does not contain.
#include "twips.h"

#include <QGroupBox>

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

} // namespace kestravo::ui
