#pragma once
// Window placement arithmetic, in twips (15 twips per logical pixel on screen).
namespace kestravo {

inline constexpr int kTwipsPerPixel = 15;

struct Point {
    int left = 0;
    int top = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Moves a window back inside the screen where its bottom or right edge sticks out; a window larger
// than the screen ends with a negative edge.
Point KeepOnScreen(const Rect& window, const Size& screen);
// CenterDialog: the window centred on the screen (onScreen) or on the main window.
Point CenterPosition(const Size& window, const Rect& mainWindow, const Size& screen, bool onScreen);
// Docking: the keyboard window's top-left corner at the main window's bottom-left corner.
Point DockedKeyboardPosition(const Rect& mainWindow);

// ApplyOnTop(window, force): what to do with a window's topmost attribute.
enum class TopmostChange { MakeTopmost, MakeNotTopmost, Leave };
TopmostChange ApplyOnTopChange(bool onTopChecked, bool force);

} // namespace kestravo
