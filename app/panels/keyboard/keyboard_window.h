#pragma once
// frmKeyboard as the keyboard's logic drives it. The Qt window implements it; its controls report
// what the user does to the VirtualKeyboard that loaded it.
#include "app/core/common/geometry.h"
#include "app/panels/keyboard/key_layout.h"

#include <memory>
#include <string>
#include <vector>

namespace kestravo {

class VirtualKeyboard;

class KeyboardWindow {
public:
    virtual ~KeyboardWindow() = default;
    // Outer frame and screen, twips.
    virtual Rect frame() const = 0;
    virtual void moveTo(const Point& topLeft) = 0;
    virtual Size screenSize() const = 0;
    virtual bool minimisedOrMaximised() const = 0;
    virtual void setShown(bool shown) = 0;
    // ApplyOnTop(window, false) of the main window: topmost while "Window is always on top" is set.
    virtual void followOnTop() = 0;

    virtual void setCaption(const std::string& caption) = 0;
    // The option button chkKey(root) and the hidden label nRootKey.
    virtual void showRootKey(int root) = 0;
    virtual void showKey(int key, const KeyColour& colour) = 0;
    // cbCtrl's lines, and the selected line (-1 none) with its value in scrCtrl.
    virtual void showControllers(const std::vector<std::string>& lines) = 0;
    virtual void showSelectedController(int line, int value) = 0;
};

class KeyboardWindowLoader {
public:
    virtual ~KeyboardWindowLoader() = default;
    // A new, hidden window whose controls report to `keyboard`. Unloading is destroying it.
    virtual std::unique_ptr<KeyboardWindow> Load(VirtualKeyboard& keyboard) = 0;
};

} // namespace kestravo
