#include "app/core/common/geometry.h"

#include <cstdint>

namespace kestravo {

Point KeepOnScreen(const Rect& window, const Size& screen) {
    Point place{window.left, window.top};
    // The edges are summed in 64 bits: a saved position near INT_MAX must not wrap around to "on screen".
    if (int64_t{window.top} + window.height > screen.height) {
        place.top = screen.height - window.height;
    }
    if (int64_t{window.left} + window.width > screen.width) {
        place.left = screen.width - window.width;
    }
    return place;
}

Point CenterPosition(const Size& window, const Rect& mainWindow, const Size& screen, bool onScreen) {
    if (onScreen) {
        return {(screen.width - window.width) / 2, (screen.height - window.height) / 2};
    }
    return {mainWindow.left + (mainWindow.width - window.width) / 2,
            mainWindow.top + (mainWindow.height - window.height) / 2};
}

Point DockedKeyboardPosition(const Rect& mainWindow) {
    return {mainWindow.left, mainWindow.top + mainWindow.height};
}

TopmostChange ApplyOnTopChange(bool onTopChecked, bool force) {
    if (onTopChecked) {
        return TopmostChange::MakeTopmost;
    }
    return force ? TopmostChange::MakeNotTopmost : TopmostChange::Leave;
}

} // namespace kestravo
