#pragma once
// What the life-cycle logic needs from the main window; the Qt main window implements it.
#include "app/core/common/geometry.h"
#include "app/core/common/help_viewer.h"
#include "app/core/startup/settings.h"

#include <cstdint>
#include <string>

namespace kestravo {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The platform handle registered with TALMIRON (platform::RegisterWindow).
    virtual uint16_t windowHandle() const = 0;
    // Outer frame of the main window, twips.
    virtual Rect frame() const = 0;
    virtual void moveTo(const Point& topLeft) = 0;
    // The size of the window without its frame (twips); the window is never made smaller than its
    // designed size.
    virtual Size windowSize() const = 0;
    virtual void resizeTo(const Size& size) = 0;
    virtual Size screenSize() const = 0;
    virtual WindowState windowState() const = 0;
    virtual void setWindowState(WindowState state) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setTopmost(TopmostChange change) = 0;
    // Lets files be dropped on the window.
    virtual void acceptDrops() = 0;
    // Repaints the window and lets pending window messages be processed.
    virtual void processPendingEvents() = 0;
    // Ends the application (after the window was closed or without showing it).
    virtual void quit() = 0;
};

} // namespace kestravo
