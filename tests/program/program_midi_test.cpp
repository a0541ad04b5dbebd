// The program as the user starts it, with the real TALMIRON and the simulated card: the virtual
// keyboard shows a note that arrives at the platform's MIDI input (the loopback here, as another
// program's notes arrive through the host port), reopens at start when it was open, and a bank
// switch asked for through AWENOTIFYLOADBANK (as the SysEx driver does) loads the AWB file it names.
#include "app/panels/keyboard/qt/piano_key.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/midi.h"
#include "platform/profile.h"
#include "tests/support/wait_until_events.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kestravo::ui::ProgramSession;

class ProgramMidi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
        // The input that tests can reach; the mapper stays on the card.
        ASSERT_TRUE(platform::WritePrivateProfileString("MIDI", "Input", "loopback", "SYSTEM.INI"));
        session.emplace(prompts);
    }
    void WriteHomeFile(const QString& relative, const QByteArray& text) {
        ASSERT_TRUE(QDir(home.path()).mkpath(QFileInfo(home.filePath(relative)).path()));
        QFile file(home.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The program started and past its first activation.
    void Start() {
        ASSERT_TRUE(session->ok()) << session->error();
        ASSERT_TRUE(session->Start({}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session->window(), 10000));
    }
    static bool WaitFor(const std::function<bool()>& done) { return testsupport::WaitUntilWithEvents(done); }

    QTemporaryDir home;
    kestravo::ui::UnattendedPrompts prompts;
    // Made once the home is prepared, so that the drivers, TALMIRON and the card start in it.
    std::optional<ProgramSession> session;
};

TEST_F(ProgramMidi, ANoteAtTheMidiInputLightsItsKey) {
    Start();
    kestravo::ui::MainWindow& window = session->window();
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    kestravo::ui::KeyboardForm* keyboard = window.keyboardForm();
    ASSERT_NE(keyboard, nullptr) << "Ctrl+K opens the virtual keyboard";
    platform::LoopbackInject(0x00644090); // note on, E4 (64), velocity 100
    EXPECT_TRUE(WaitFor([&] { return keyboard->key(4)->colour() == QColor(201, 0, 0); }))
        << "btKey(4) shows " << keyboard->key(4)->colour().name().toStdString();
    EXPECT_EQ(keyboard->key(3)->colour(), QColor(0, 0, 0));
    EXPECT_TRUE(window.close());
}

TEST_F(ProgramMidi, TheKeyboardReopensAtStartWhereItWasClosed) {
    WriteHomeFile("KESTRAVO/KESTRAVO.INI",
                  "[Settings]\r\nKeyboard=-1\r\n[Keyboard]\r\nTop=1500\r\nLeft=600\r\n"
                  "RootKey=1\r\n");
    Start();
    kestravo::ui::KeyboardForm* keyboard = session->window().keyboardForm();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->frameGeometry().topLeft(), QPoint(40, 100));
    EXPECT_TRUE(keyboard->rootOption(1)->isChecked());
}

TEST_F(ProgramMidi, ABankSwitchRequestLoadsTheAwbFileItNames) {
    WriteHomeFile("BANKS/LIVE.AWB", "[AWE]\r\nBank=0\r\n");
    Start();
    // What the SysEx driver does with the file name of the message it received.
    const kestravo::TalmironLibrary driversView = kestravo::TalmironLibrary::LoadNextToExecutable();
    ASSERT_TRUE(driversView.ok()) << driversView.error();
    static const char request[] = "C:\\BANKS\\LIVE.AWB";
    driversView.api().AWENOTIFYLOADBANK(reinterpret_cast<intptr_t>(request));
    EXPECT_TRUE(WaitFor([&] { return session->window().windowTitle() == "LIVE.AWB - KESTRAVO V 2.49"; }))
        << session->window().windowTitle().toStdString();
    EXPECT_EQ(session->window().model().state.currentBankFile, request);
}

} // namespace
