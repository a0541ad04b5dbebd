#pragma once
// What the life-cycle logic needs from the main window and the help viewer; the Qt main window
// implements both.
#include "geometry.h"
#include "settings.h"

#include <cstdint>

namespace kestravo {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The platform handle registered with TALMIRON (platform::RegisterWindow).
    virtual uint16_t windowHandle() const = 0;
    // Outer frame of the main window, twips.
    virtual Rect frame() const = 0;
    virtual void moveTo(const Point& topLeft) = 0;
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

// The help commands of the help file.
enum class HelpCommand : uint16_t { Context = 1, Quit = 2, Index = 3, HelpOnHelp = 4 };

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens (or, for Quit, closes) the help window; `data` is the context number for Context.
    virtual void WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) = 0;
};

} // namespace kestravo
