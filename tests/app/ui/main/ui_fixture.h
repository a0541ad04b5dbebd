#pragma once
// A main window over the core's fakes: a temporary home (drive C:), a recording TALMIRON whose drop
// export reads the platform's real drop handles, scripted prompts, recording help and parts. The
// window's own parts (the sound-file browser over the home folder, the keyboard, the bank panels, the
// upload) are real.
#include "app/ui/main/message_routing.h"
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/main_window.h"
#include "platform/drops.h"
#include "platform/messages.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"
#include "tests/support/wait_until_events.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kestravo::ui::testing {

using kestravo::testing::FakeTalmiron;
using kestravo::testing::RecordingHelp;
using kestravo::testing::RecordingWindowParts;
using kestravo::testing::ScriptedPrompts;
using kestravo::testing::TempHome;


// What TALMIRON does with a drop handle: the first file, then the drop is finished.
inline void ReadPlatformDrop(uint16_t drop, char* file, uint16_t capacity) {
    platform::DragQueryFile(drop, 0, file, capacity);
    platform::DragFinish(drop);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.Write("KESTRAVO/KESTRAVO.DAT", "[Parameter]\nP8=Filter Cutoff,Info,Cutoff,13500,0,0,0\n");
        api = fake.Install();
        api.AWEGETDROPPEDFILE = ReadPlatformDrop;
        window = std::make_unique<MainWindow>(api, prompts, help);
    }

    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
    }

    // Load step, shown, first activation done.
    void Start() {
        ASSERT_TRUE(LoadAndShow(*window, {}));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        ASSERT_FALSE(window->model().state.firstActivation);
    }

    // True once every message posted to the window before the call has been looked at: a harmless
    // MIDI message posted after them (a timing clock, no key while the fake plays no note-on) is
    // handled in order. A test that expects "not yet" asserts after this, never after a time.
    bool EarlierMessagesHandled() {
        const uint32_t marker = 0xF8u | (++markers_ << 8);
        const std::string call = "AWECHECKMIDIDATA(" + std::to_string(marker) + ")";
        platform::PostMessage(window->windowHandle(), kMmMimData, 0, marker);
        return testsupport::WaitUntilWithEvents([&] { return fake.Called(call); });
    }

    template <typename Widget> Widget* Find(const char* name) const {
        return window->findChild<Widget*>(name);
    }

    TempHome home;
    FakeTalmiron fake;
    TalmironApi api;
    ScriptedPrompts prompts;
    RecordingHelp help;
    RecordingWindowParts parts;
    std::unique_ptr<MainWindow> window;

private:
    uint32_t markers_ = 0;
};

} // namespace kestravo::ui::testing
