// The virtual keyboard's logic: notes, root key, controllers and the instrument, sent through the real
// TALMIRON into the MIDI loopback; its place, root key and open state kept in KESTRAVO.INI.
#include "platform/midi.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"
#include "tests/app/panels/keyboard/keyboard_fixture.h"

#include <cstring>

namespace kestravo::testing {
namespace {

// A short message is packed with the status in the low byte, then the two data bytes: 0x7F3C90 is
// status 0x90, note 0x3C = 60, velocity 0x7F = 127. Written out as numbers, these two check the
// packing without going through ShortMessage.
constexpr uint32_t kNoteOn60 = 0x7F3C90;
constexpr uint32_t kNoteOff60 = 0x003C80;

// Note-offs on channel 0 in rising note order. The tests compare whole vectors, so the order
// counts as much as the content.
std::vector<uint32_t> AllNotesOff() {
    std::vector<uint32_t> messages;
    for (int note = 0; note < 128; ++note)
        messages.push_back(ShortMessage(0x80, note, 0));
    return messages;
}

// `first` is taken by value and extended as a copy, so calls can be nested and the caller's vector
// stays as it was.
std::vector<uint32_t> Joined(std::vector<uint32_t> first, const std::vector<uint32_t>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The manager's name for bank 2, program 5, with the blanks its fixed buffer may carry.
int32_t NameOfSlot(int16_t bank, int16_t instrument, char* name, uint16_t capacity) {
    // Slots other than bank 2, program 5 answer with an empty name, which leaves a caption ending
    // in "Virtual Keyboard - ". The blanks around Grand Piano must be gone from the caption the
    // tests expect.
    const char* text = bank == 2 && instrument == 5 ? "  Grand Piano   " : "";
    std::strncpy(name, text, capacity);
    return 0;
}

// Tests drive `keyboard` as the window would and read two results: the messages in the loopback
// through Sent(), and what the recording window was told to show. Sent() keeps growing until
// LoopbackClear, so each test clears it before the step it wants to see alone.
class VirtualKeyboardTest : public KeyboardTest {
protected:
    // Open with MIDI active; what the opening sent is forgotten.
    void OpenPlaying() {
        // MIDI has to be open first, or the opening would send nothing. The clear comes last
        // because opening sends the note-offs, controllers and instrument, which would otherwise
        // stand before the test's own messages.
        OpenMidi();
        keyboard.OpenKeyboard();
        platform::LoopbackClear();
    }
    // Looked up anew on each call, so after closing and reopening a test reads the window that is
    // current then.
    RecordingKeyboardWindow& window() { return *windows.window; }
    std::string Setting(const char* section, const char* key) {
        return platform::ReadProfileText(section, key, "<none>", model.state.files.settingsFile.c_str());
    }
};

// Root index 3 is C4, so key 0 is note 60. The second check lists both messages because the
// loopback is not cleared between press and release.
TEST_F(VirtualKeyboardTest, LeftButtonPlaysAndEndsTheNoteOfTheKey) {
    OpenPlaying();
    keyboard.KeyPressed(0);
    EXPECT_EQ(Sent(), std::vector<uint32_t>{kNoteOn60}) << "root C4: btKey(0) is note 60 at velocity 127";
    EXPECT_EQ(window().keys[0], (KeyColour{255, 0, 0}));
    keyboard.KeyReleased(0, true);
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{kNoteOn60, kNoteOff60}));
    EXPECT_EQ(window().keys[0], (KeyColour{255, 255, 255}));
}

// Key 13 is note 60 + 13 = 73. With `false` the release restores the key's black colour, yet no
// note-off follows the note-on.
TEST_F(VirtualKeyboardTest, OtherButtonsStartANoteButOnlyShowItsRelease) {
    OpenPlaying();
    keyboard.KeyPressed(13); // C#5
    keyboard.KeyReleased(13, false);
    EXPECT_EQ(Sent(), std::vector<uint32_t>{ShortMessage(0x90, 73, 127)});
    EXPECT_EQ(window().keys[13], (KeyColour{0, 0, 0}));
}

// The colour grows with velocity, and the expected numbers fit 2 x velocity + 1: 64 gives 129, 100
// gives 201, 127 gives 255. It is blue on the black key 1 and red on the white key 11. Velocity 0
// brings back the resting colour.
TEST_F(VirtualKeyboardTest, NotesOfTheInputAreShownWithoutBeingSent) {
    OpenPlaying();
    keyboard.ShowKey(61, 64, false);
    EXPECT_EQ(window().keys[1], (KeyColour{0, 0, 129}));
    keyboard.ShowKey(61, 0, false);
    EXPECT_EQ(window().keys[1], (KeyColour{0, 0, 0}));
    // Emptying the recorded colours makes a single stray key visible. With root C4 the 49 keys
    // cover notes 60 to 108, so 59 and 109 are the nearest notes outside on either side.
    window().keys.clear();
    keyboard.ShowKey(59, 100, false);
    keyboard.ShowKey(109, 100, false); // one above the top key
    EXPECT_TRUE(window().keys.empty()) << "notes outside the 49 keys are not shown";
    // Has to be checked before the root key changes, since that change sends 128 note-offs.
    EXPECT_TRUE(Sent().empty());

    keyboard.RootKeyChosen(2); // C3: the keys start at 48
    keyboard.ShowKey(59, 100, false);
    // Note 59 was out of range before; with the keys starting at 48 it is key 59 - 48 = 11.
    EXPECT_EQ(window().keys[11], (KeyColour{201, 0, 0}));
}

// Key 5 is still held when the root changes. Its release would then be worked out from the new
// root and carry another note number, so the sounding note 65 would get no note-off of its own.
// Switching off the whole range avoids that hanging note.
TEST_F(VirtualKeyboardTest, ChoosingARootKeySwitchesEveryNoteOff) {
    OpenPlaying();
    keyboard.KeyPressed(5);
    platform::LoopbackClear();
    keyboard.RootKeyChosen(1);
    EXPECT_EQ(Sent(), AllNotesOff());
    EXPECT_EQ(keyboard.rootKey(), 1);
    EXPECT_EQ(window().root, 1);
    for (int key = 0; key < kKeyCount; ++key)
        EXPECT_EQ(window().keys[key], KeyColourFor(key, 0)) << key;
}

// SelectKeyboardInstrument takes the program first and the bank second. Bank select must go out
// before the program change, because a synthesizer applies the bank when the program change
// arrives.
TEST_F(VirtualKeyboardTest, TheInstrumentGoesOutAsBankSelectThenProgramChangeAndNamesTheWindow) {
    api.AWEGETUSERINSTRUMENT = NameOfSlot;
    OpenPlaying();
    keyboard.SelectKeyboardInstrument(5, 2);
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{ShortMessage(0xB0, 0, 2), ShortMessage(0xC0, 5, 0)}));
    EXPECT_EQ(window().caption, "Virtual Keyboard - Grand Piano");

    // -1 keeps a value; the instrument is kept and sent while the window is closed too.
    keyboard.CloseKeyboard();
    platform::LoopbackClear();
    // Only the bank is given, but both messages go out, with the kept program 5: a bank select
    // alone would not change the sound.
    keyboard.SelectKeyboardInstrument(-1, 7);
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{ShortMessage(0xB0, 0, 7), ShortMessage(0xC0, 5, 0)}));
    EXPECT_EQ(keyboard.keyboardProgram(), 5);
    EXPECT_EQ(keyboard.keyboardBank(), 7);
}

// Two instruments are held side by side: the keyboard's own and the audition slot. While
// auditioning, a selection updates the first but resends the second.
TEST_F(VirtualKeyboardTest, AnAuditionSlotIsPlayedUntilItEndsAndTheOwnInstrumentIsKeptMeanwhile) {
    api.AWEGETUSERINSTRUMENT = NameOfSlot;
    OpenPlaying();
    keyboard.SelectKeyboardInstrument(4, 1);
    platform::LoopbackClear();
    keyboard.PlayAuditionSlot(5, 2);
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{ShortMessage(0xB0, 0, 2), ShortMessage(0xC0, 5, 0)}));
    EXPECT_EQ(window().caption, "Virtual Keyboard - Grand Piano");

    // An instrument chosen meanwhile becomes the keyboard's own; the audition slot stays what plays,
    // also when MIDI comes back (-1, -1).
    platform::LoopbackClear();
    keyboard.SelectKeyboardInstrument(6, 3);
    keyboard.SelectKeyboardInstrument(-1, -1);
    // Two selections, two pairs of messages, both for the audition slot (bank 2, program 5) and
    // none for the newly chosen bank 3, program 6.
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{ShortMessage(0xB0, 0, 2), ShortMessage(0xC0, 5, 0),
                                             ShortMessage(0xB0, 0, 2), ShortMessage(0xC0, 5, 0)}));

    platform::LoopbackClear();
    keyboard.EndAuditionSlot();
    // The end restores the instrument chosen during the audition, bank 3 and program 6, not bank 1
    // and program 4 from before it. NameOfSlot has no name for that slot, hence the caption's
    // empty tail.
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{ShortMessage(0xB0, 0, 3), ShortMessage(0xC0, 6, 0)}));
    EXPECT_EQ(window().caption, "Virtual Keyboard - ");
    EXPECT_FALSE(keyboard.auditioning());
    platform::LoopbackClear();
    keyboard.EndAuditionSlot();
    EXPECT_TRUE(Sent().empty()) << "nothing to end";
}

// OpenMidi is left out here. The choice is stored but no name is added, so the caption stays
// without its " - " part.
TEST_F(VirtualKeyboardTest, WithoutMidiTheInstrumentIsOnlyKept) {
    keyboard.OpenKeyboard();
    platform::LoopbackClear();
    keyboard.SelectKeyboardInstrument(9, 3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(window().caption, "Virtual Keyboard");
    EXPECT_EQ(keyboard.keyboardProgram(), 9);
    EXPECT_EQ(keyboard.keyboardBank(), 3);
}

TEST_F(VirtualKeyboardTest, OpeningSwitchesNotesOffAndSendsEveryControllerAndTheInstrument) {
    OpenMidi();
    // Chosen while the window is closed, the instrument is sent at once; the clear after it keeps
    // that pair out of the messages of the opening.
    keyboard.SelectKeyboardInstrument(4, 1);
    platform::LoopbackClear();
    keyboard.OpenKeyboard();
    const std::vector<uint32_t> controllers = {ShortMessage(0xB0, 1, 0), ShortMessage(0xB0, 7, 100),
                                               ShortMessage(0xB0, 10, 64), ShortMessage(0xB0, 100, 5)};
    const std::vector<uint32_t> instrument = {ShortMessage(0xB0, 0, 1), ShortMessage(0xC0, 4, 0)};
    // 128 note-offs, 4 controllers and 2 instrument messages, 134 in this exact order.
    EXPECT_EQ(Sent(), Joined(Joined(AllNotesOff(), controllers), instrument));
    EXPECT_TRUE(keyboard.keyboardOpen());
    EXPECT_TRUE(window().shown);
    EXPECT_EQ(window().followedOnTop, 1);
    EXPECT_EQ(window().root, 3);
}

TEST_F(VirtualKeyboardTest, ControllerListIsSortedByTextAndTheScrollBarSendsTheSelectedOne) {
    OpenPlaying();
    // Sorting goes by characters, not by number: "10 - Pan" stands before "100 - Zed Control"
    // because a blank sorts before '0'. Numbers below 10 carry a leading zero, which puts 07
    // before 10.
    EXPECT_EQ(window().lines,
              (std::vector<std::string>{"01 - Modulation", "07 - Volume", "10 - Pan", "100 - Zed Control"}));
    EXPECT_EQ(window().line, 0);
    EXPECT_EQ(window().value, 0);

    keyboard.ControllerChosen(1);
    EXPECT_EQ(window().value, 100);
    EXPECT_TRUE(Sent().empty()) << "choosing a controller sends nothing";
    keyboard.ControllerValueMoved(90);
    EXPECT_EQ(Sent(), std::vector<uint32_t>{ShortMessage(0xB0, 7, 90)});
    // Going to another controller and back shows that 90 was kept per controller and not just left
    // standing in the scroll bar.
    keyboard.ControllerChosen(0);
    keyboard.ControllerChosen(1);
    EXPECT_EQ(window().value, 90) << "the value stays while the window is open";

    // Opening again starts from the values of KESTRAVO.DAT.
    keyboard.CloseKeyboard();
    keyboard.OpenKeyboard();
    EXPECT_EQ(keyboard.controllerValue(7), 100);
}

TEST_F(VirtualKeyboardTest, WithoutAControllersSectionTheListStaysEmpty) {
    // Replaced before the opening, since that is when the controllers are taken from the file. It
    // has a [Parameter] section but no [Controllers].
    home.Write("KESTRAVO/KESTRAVO.DAT",
               "[Parameter]\r\nP8=Filter Cutoff, Cutoff, FilterCutoff, 13500, 0\r\n");
    OpenPlaying();
    EXPECT_TRUE(window().lines.empty());
    // With no lines there is no selection, so moving the scroll bar has no controller to address
    // and must send nothing.
    EXPECT_EQ(window().line, -1);
    keyboard.ControllerValueMoved(12);
    EXPECT_TRUE(Sent().empty());
}

// MIDI is open here, so the silence comes from the closed window and not from a missing device.
TEST_F(VirtualKeyboardTest, ClosedKeyboardShowsAndSendsNothing) {
    OpenMidi();
    keyboard.ShowKey(60, 127, true);
    keyboard.KeyPressed(0);
    EXPECT_TRUE(Sent().empty());
    keyboard.OpenKeyboard();
    keyboard.CloseKeyboard();
    EXPECT_FALSE(keyboard.keyboardOpen());
    EXPECT_FALSE(keyboard.isOpen());
}

TEST_F(VirtualKeyboardTest, PlaceAndRootKeyAreKeptInTheSettings) {
    // The two coordinates are judged separately: Left=-1 falls back to the designed 1500 while
    // Top=3000 is used.
    home.Write("KESTRAVO/KESTRAVO.INI", "[Keyboard]\r\nTop=3000\r\nLeft=-1\r\nRootKey=1\r\n");
    keyboard.OpenKeyboard();
    EXPECT_EQ(window().place.left, 1500) << "Left -1 keeps the designed place";
    EXPECT_EQ(window().place.top, 3000);
    EXPECT_EQ(window().root, 1);
    keyboard.RootKeyChosen(0);
    window().moveTo({450, 900});
    keyboard.CloseKeyboard();
    EXPECT_EQ(Setting("Keyboard", "Left"), "450");
    EXPECT_EQ(Setting("Keyboard", "Top"), "900");
    EXPECT_EQ(Setting("Keyboard", "RootKey"), "0");

    // Minimised or maximised: only the root key is stored.
    keyboard.OpenKeyboard();
    EXPECT_EQ(window().place.left, 450);
    window().moveTo({6000, 6000});
    // The place of a minimised or maximised window is not one to return to, so 6000 must not
    // replace the stored 450. The root key does not depend on the window's state and is written as
    // usual.
    window().minimisedOrMaximisedNow = true;
    keyboard.RootKeyChosen(2);
    keyboard.CloseKeyboard();
    EXPECT_EQ(Setting("Keyboard", "Left"), "450");
    EXPECT_EQ(Setting("Keyboard", "RootKey"), "2");
}

// A stored index outside the known root keys falls back to 3, and the window is told the same
// value as the keyboard holds.
TEST_F(VirtualKeyboardTest, AnUnknownRootKeyOpensWithC4) {
    home.Write("KESTRAVO/KESTRAVO.INI", "[Keyboard]\r\nRootKey=7\r\n");
    keyboard.OpenKeyboard();
    EXPECT_EQ(keyboard.rootKey(), 3);
    EXPECT_EQ(window().root, 3);
}

TEST_F(VirtualKeyboardTest, DockedItOpensBelowTheMainWindowAndStaysOnScreen) {
    model.options.set(Option::DockKeyboard, true);
    // Left, top, width, height: the keyboard belongs at top 900 + 6300 = 7200, aligned with the
    // left edge at 600. In the second case 12000 + 6300 = 18300 lies below the screen's 14400, so
    // the top becomes 14400 less the keyboard's own height.
    mainWindow.rect = {600, 900, 6600, 6300};
    keyboard.OpenKeyboard();
    EXPECT_EQ(window().place.left, 600);
    EXPECT_EQ(window().place.top, 7200);
    keyboard.CloseKeyboard();

    // Too low for the screen: moved up until its bottom edge is the screen's.
    mainWindow.rect = {600, 12000, 6600, 6300};
    keyboard.OpenKeyboard();
    EXPECT_EQ(window().place.top, 14400 - window().place.height);
    keyboard.MoveKeyboard(30, 60);
    EXPECT_EQ(window().place.left, 30);
    EXPECT_EQ(window().place.top, 60);
}

TEST_F(VirtualKeyboardTest, HidesAndShowsWithTheMainWindowAndOpensItsHelp) {
    keyboard.OpenKeyboard();
    // Hiding does not close: the same window is shown again, which is why the load count at the
    // end is still 1.
    keyboard.HideKeyboard();
    EXPECT_FALSE(window().shown);
    keyboard.ShowKeyboard();
    EXPECT_TRUE(window().shown);
    keyboard.HelpRequested();
    EXPECT_EQ(help.calls, std::vector<std::string>{"WinHelp 1:1005"});
    keyboard.OpenKeyboard();
    EXPECT_EQ(windows.loads, 1) << "opening an open keyboard loads no second window";
}

} // namespace
} // namespace kestravo::testing
