#pragma once
// What the life-cycle logic needs from the main window and the help viewer; the Qt main window
// implements both.
#include "geometry.h"
#include "settings.h"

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

// The help commands of the help file.
enum class HelpCommand : uint16_t { Context = 1, Quit = 2, Index = 3, HelpOnHelp = 4 };

// Help contexts of the help file.
inline constexpr uint32_t kHelpBankmanager = 1001; // tab 0; tabs 1 to 3 give 1002 to 1004
inline constexpr uint32_t kHelpKeyboard = 1005;
inline constexpr uint32_t kHelpWaveParameters = 1006;
inline constexpr uint32_t kHelpPentorix = 1008;
// F1 on a tab of the main window.
inline uint32_t HelpContextForTab(int tab) {
    return (tab >= 0 && tab <= 3) ? kHelpBankmanager + static_cast<uint32_t>(tab) : kHelpBankmanager;
}

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens (or, for Quit, closes) the help window; `data` is the context number for Context.
    virtual void WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) = 0;
};

} // namespace kestravo
