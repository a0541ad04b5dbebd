#pragma once
// The keyboard's logic over a window that records what it is told, playing through the real
// TALMIRON (linked into the test) with the mapper and the input on the platform's MIDI loopback, in
// a temporary home with a KESTRAVO.DAT of a few controllers.
#include "app/core/common/talmiron_api.h"
#include "app/panels/keyboard/keyboard_window.h"
#include "app/panels/keyboard/virtual_keyboard.h"
#include "app/ui/main/main_model.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestravo::testing {

// A short MIDI message as the loopback records it.
uint32_t ShortMessage(int status, int data1, int data2);

class RecordingKeyboardWindow : public KeyboardWindow {
public:
    Rect place{1500, 6300, 6600, 2300};
    Size screen{19200, 14400};
    bool minimisedOrMaximisedNow = false;
    bool shown = false;
    int followedOnTop = 0;
    std::string caption;
    int root = -1;
    std::map<int, KeyColour> keys; // every key shown so far, by key
    std::vector<std::string> lines;
    int line = -2; // the selected line, -1 none, -2 not told yet
    int value = -1;

    Rect frame() const override { return place; }
    void moveTo(const Point& p) override {
        place.left = p.left;
        place.top = p.top;
    }
    Size screenSize() const override { return screen; }
    bool minimisedOrMaximised() const override { return minimisedOrMaximisedNow; }
    void setShown(bool s) override { shown = s; }
    void followOnTop() override { ++followedOnTop; }
    void setCaption(const std::string& c) override { caption = c; }
    void showRootKey(int r) override { root = r; }
    void showKey(int key, const KeyColour& colour) override { keys[key] = colour; }
    void showControllers(const std::vector<std::string>& l) override { lines = l; }
    void showSelectedController(int l, int v) override {
        line = l;
        value = v;
    }
};

// Loads recording windows; `window` is the one loaded last while it is loaded.
class RecordingKeyboardWindows : public KeyboardWindowLoader {
public:
    std::unique_ptr<KeyboardWindow> Load(VirtualKeyboard& keyboard) override;
    // The window of the last load (valid while the keyboard keeps it).
    RecordingKeyboardWindow* window = nullptr;
    // Applied to each new window before the keyboard sees it.
    std::optional<Rect> nextPlace;
    int loads = 0;
};

// TALMIRON's exports as the program binds them, from the library the build made.
TalmironApi LinkedTalmiron();

// KESTRAVO.DAT's controllers for the tests: four with a name, one without.
inline constexpr const char* kControllers = "[Controllers]\r\nC7=Volume, 100\r\nC100=Zed Control, 5\r\n"
                                            "C10=Pan,64\r\nC1= Modulation , 0\r\nC2=, 9\r\n";

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest();
    ~KeyboardTest() override;

    // MIDI opened as the main window opens it at an activation.
    void OpenMidi();
    std::vector<uint32_t> Sent() const;

    TempHome home;
    TalmironApi api;
    MainModel model;
    FakeWindow mainWindow;
    RecordingHelp help;
    RecordingKeyboardWindows windows;
    VirtualKeyboard keyboard{
        {model.status, model.options, model.state, [this] { return mainWindow.frame(); }}, api, help, windows};
};

} // namespace kestravo::testing
