// frmKeyboard in the main window on Qt's offscreen platform: Ctrl+K, the mouse on the keys, the
// option buttons, the controllers, the close box and docking; MIDI through the real TALMIRON, so a
// note injected at the loopback input reaches the window as MM_MIM_DATA and colours its key.
#include "app/panels/keyboard/qt/piano_key.h"
#include "app/ui/main/qt/main_window.h"
#include "platform/midi.h"
#include "platform/profile.h"
#include "tests/app/panels/keyboard/keyboard_fixture.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/wait_until_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace kestravo::ui::testing {
namespace {

using kestravo::testing::LinkedTalmiron;
using kestravo::testing::ShortMessage;

// Runs the main window on a mixed interface: the fake records the card calls, while the MIDI
// exports come from the real library, so notes travel through the loopback in both directions.
class KeyboardWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        home.Write("KESTRAVO/KESTRAVO.DAT", kestravo::testing::kControllers);
        ASSERT_TRUE(platform::WritePrivateProfileString("MIDI", "Mapper", "loopback", "SYSTEM.INI"));
        ASSERT_TRUE(platform::WritePrivateProfileString("MIDI", "Input", "loopback", "SYSTEM.INI"));
        api = fake.Install();
        // The MIDI connection and the registered window are TALMIRON's own.
        const TalmironApi linked = LinkedTalmiron();
        // These must be replaced before the main window is built from api below.
        api.AWEREGISTERHANDLE = linked.AWEREGISTERHANDLE;
        api.AWEMIDI = linked.AWEMIDI;
        api.AWEMIDISEND = linked.AWEMIDISEND;
        api.AWECHECKMIDIDATA = linked.AWECHECKMIDIDATA;
        window = std::make_unique<MainWindow>(api, prompts, help);
        Start();
        // Forgets whatever was sent while starting, so that a test sees its own messages.
        platform::LoopbackClear();
    }
    void TearDown() override {
        // The linked library stays loaded for the whole test program, so its connection and
        // registered window must be given up here or they would carry over into the next test.
        api.AWEMIDI(0);
        api.AWEREGISTERHANDLE(0, -1);
        MainWindowTest::TearDown();
    }

    // Ctrl+K in the main window.
    KeyboardForm* OpenByShortcut() {
        // The shortcut toggles: with the keyboard already open it closes it, and the form returned
        // is then null.
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        return window->keyboardForm();
    }
    // Waits for the posted input messages to be handled.
    bool WaitFor(const std::function<bool()>& done) { return testsupport::WaitUntilWithEvents(done); }
    std::vector<uint32_t> Sent() const { return platform::LoopbackSent(); }
};

TEST_F(KeyboardWindowTest, CtrlKOpensTheWindowAndClosesItAgain) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Virtual Keyboard - ");
    EXPECT_TRUE(window->keyboard().keyboardOpen());
    EXPECT_TRUE(form->rootOption(3)->isChecked());
    EXPECT_EQ(form->rootLabel()->text(), "3");
    EXPECT_EQ(form->findChildren<PianoKey*>().size(), 49);
    // Five controllers are in the file, but the one without a name is not listed.
    EXPECT_EQ(form->controllerList()->count(), 4);

    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(window->keyboard().keyboardOpen());
    EXPECT_EQ(window->keyboardForm(), nullptr);
}

TEST_F(KeyboardWindowTest, MouseButtonsPlayTheKeysAndTheKeysShowIt) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    platform::LoopbackClear();
    PianoKey* c4 = form->key(0);
    QTest::mousePress(c4, Qt::LeftButton, {}, {3, 60});
    EXPECT_EQ(c4->colour(), QColor(255, 0, 0));
    QTest::mouseRelease(c4, Qt::LeftButton, {}, {3, 60});
    EXPECT_EQ(c4->colour(), QColor(255, 255, 255));
    PianoKey* fSharp = form->key(6);
    QTest::mousePress(fSharp, Qt::RightButton, {}, {2, 5});
    EXPECT_EQ(fSharp->colour(), QColor(0, 0, 255));
    QTest::mouseRelease(fSharp, Qt::RightButton, {}, {2, 5});
    EXPECT_EQ(fSharp->colour(), QColor(0, 0, 0));
    // Root key 3 puts key 0 at note 24 + 12 x 3 = 60, or 3C, and key 6 at note 66. The left button
    // sends a note-on and, when released, a note-off. The right button sends only the note-on; its
    // release changes the colour but sends nothing.
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{0x7F3C90, 0x003C80, ShortMessage(0x90, 66, 127)}));
}

TEST_F(KeyboardWindowTest, ANoteAtTheMidiInputColoursItsKey) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    platform::LoopbackInject(ShortMessage(0x90, 61, 64));
    // Note 61 is key 1, and velocity 64 gives 64 / 127 x 255 = 128.5, rounded up to 129. The
    // message is posted to the window, so the colour has to be waited for.
    ASSERT_TRUE(WaitFor([&] { return form->key(1)->colour() == QColor(0, 0, 129); }))
        << "btKey(1) shows " << form->key(1)->colour().name().toStdString();
    // A note-on of velocity 0 releases it; a note-off message changes nothing on the keys.
    platform::LoopbackInject(ShortMessage(0x92, 64, 90)); // channel 3 counts too
    platform::LoopbackInject(ShortMessage(0x80, 64, 0));
    platform::LoopbackInject(ShortMessage(0x90, 61, 0));
    ASSERT_TRUE(WaitFor([&] { return form->key(1)->colour() == QColor(0, 0, 0); }));
    // Key 4 was told to sound at velocity 90, and 90 / 127 x 255 rounds to 181. It needs no wait
    // of its own, because its messages were injected before the one that released key 1.
    EXPECT_EQ(form->key(4)->colour(), QColor(181, 0, 0));
}

TEST_F(KeyboardWindowTest, OptionButtonsAndControllersSendTheirMessages) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    platform::LoopbackClear();
    QTest::mouseClick(form->rootOption(1), Qt::LeftButton);
    // Changing the root key sends one note-off for each of the 128 MIDI notes, ending with note
    // 127.
    EXPECT_EQ(Sent().size(), 128u);
    EXPECT_EQ(Sent().back(), ShortMessage(0x80, 127, 0));
    EXPECT_EQ(window->keyboard().rootKey(), 1);

    platform::LoopbackClear();
    // The list runs by controller number (1, 7, 10, 100), not in file order, so index 1 is Volume.
    // Selecting it shows its value from the file and sends nothing, which is why the scroll step
    // below is the only message recorded.
    form->controllerList()->setCurrentIndex(1); // "07 - Volume"
    EXPECT_EQ(form->controllerValue()->value(), 100);
    QTest::keyClick(form->controllerValue(), Qt::Key_PageUp);
    EXPECT_EQ(form->controllerValue()->value(), 92) << "the large step is 8";
    EXPECT_EQ(Sent(), std::vector<uint32_t>{ShortMessage(0xB0, 7, 92)});
}

TEST_F(KeyboardWindowTest, TheCloseBoxStoresPlaceAndRootKey) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->rootOption(0), Qt::LeftButton);
    // Qt moves in pixels and the settings are kept in twips, 15 to a pixel: 40 becomes Left=600
    // and 50 becomes Top=750.
    form->move(40, 50);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(window->keyboard().keyboardOpen());
    const std::string settings = home.Read("KESTRAVO/KESTRAVO.INI");
    EXPECT_NE(settings.find("[Keyboard]\r\nTop=750\r\nLeft=600\r\nRootKey=0\r\n"), std::string::npos)
        << settings;
}

TEST_F(KeyboardWindowTest, ADockedKeyboardFollowsTheMainWindow) {
    QTest::mouseClick(Find<QCheckBox>("chkDockVKbd"), Qt::LeftButton);
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    window->move(30, 20);
    // Lets the move be handled, and the keyboard follow it, before the places are compared.
    QCoreApplication::processEvents();
    const QRect main = window->frameGeometry();
    // Top plus height is used because QRect::bottom() lies one pixel higher, at top + height - 1.
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(main.left(), main.top() + main.height()));
}

TEST_F(KeyboardWindowTest, F1InTheKeyboardOpensItsHelp) {
    KeyboardForm* form = OpenByShortcut();
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    // The key press below is meant for the keyboard's window, so the test waits until that window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // F1 goes to the controller list and not to the form, so help has to open while a control
    // inside the window has the key.
    QTest::keyClick(form->controllerList(), Qt::Key_F1);
    EXPECT_EQ(help.calls.back(), "WinHelp 1:1005");
}

} // namespace
} // namespace kestravo::ui::testing
