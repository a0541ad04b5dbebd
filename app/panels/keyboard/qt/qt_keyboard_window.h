#pragma once
// The keyboard's window on Qt: KeyboardForm behind the logic's KeyboardWindow, and the loader that
// makes one whenever the keyboard opens. Unloading deletes the form; unloaded from its own close
// event, it is hidden then and deleted once control has returned to the event loop.
#include "app/panels/keyboard/keyboard_window.h"
#include "app/panels/keyboard/qt/keyboard_form.h"

#include <QPointer>
#include <functional>

namespace kestravo::ui {

// The main window's ApplyOnTop(window, false).
using FollowOnTop = std::function<void(QWidget* window)>;

class QtKeyboardWindow : public KeyboardWindow {
public:
    QtKeyboardWindow(VirtualKeyboard& keyboard, FollowOnTop followOnTop);
    ~QtKeyboardWindow() override;

    KeyboardForm* form() const { return form_; }

    Rect frame() const override;
    void moveTo(const Point& topLeft) override;
    Size screenSize() const override;
    bool minimisedOrMaximised() const override;
    void setShown(bool shown) override;
    void followOnTop() override;
    void setCaption(const std::string& caption) override;
    void showRootKey(int root) override;
    void showKey(int key, const KeyColour& colour) override;
    void showControllers(const std::vector<std::string>& lines) override;
    void showSelectedController(int line, int value) override;

private:
    QPointer<KeyboardForm> form_;
    FollowOnTop followOnTop_;
};

class QtKeyboardWindowLoader : public KeyboardWindowLoader {
public:
    explicit QtKeyboardWindowLoader(FollowOnTop followOnTop) : followOnTop_(std::move(followOnTop)) {}
    std::unique_ptr<KeyboardWindow> Load(VirtualKeyboard& keyboard) override;
    // The form of the window loaded last, until it is deleted.
    KeyboardForm* form() const { return loaded_; }

private:
    FollowOnTop followOnTop_;
    QPointer<KeyboardForm> loaded_;
};

} // namespace kestravo::ui
