#pragma once
// A main window over the core's fakes: a temporary home (drive C:), a recording TALMIRON whose drop
// export reads the platform's real drop handles, scripted prompts, recording help and parts. The
// window's own parts (the sound-file browser over the home folder, the keyboard, the bank panels, the
// upload) are real.
#include "application.h"
#include "fake_talmiron.h"
#include "main_window.h"
#include "platform/drops.h"
#include "test_fixtures.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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
};

} // namespace kestravo::ui::testing
