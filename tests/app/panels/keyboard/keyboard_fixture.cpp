/*
 * Connects the keyboard tests to a MIDI loopback and keeps what they need to inspect. The
 * constructor writes the controllers and the loopback settings, OpenMidi then opens the
 * connection, and Sent returns the messages recorded since the last clearing. The library is
 * loaded once and shared by the tests, so the destructor closes MIDI for the next one.
 */
#include "tests/app/panels/keyboard/keyboard_fixture.h"

#include "platform/midi.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace kestravo::testing {

uint32_t ShortMessage(int status, int data1, int data2) {
    // Status is the lowest byte: 0x90, 60, 127 gives 0x7F3C90.
    return static_cast<uint32_t>(status) | (static_cast<uint32_t>(data1) << 8) |
           (static_cast<uint32_t>(data2) << 16);
}

std::unique_ptr<KeyboardWindow> RecordingKeyboardWindows::Load(VirtualKeyboard&) {
    auto loaded = std::make_unique<RecordingKeyboardWindow>();
    if (nextPlace) {
        loaded->place = *nextPlace;
    }
    // The caller owns the window; this pointer only observes it.
    window = loaded.get();
    ++loads;
    return loaded;
}

TalmironApi LinkedTalmiron() {
    // Loaded once for the whole test program, as the program keeps it for its whole run.
    static const TalmironLibrary library = TalmironLibrary::Load(KESTRAVO_TALMIRON_LIBRARY);
    EXPECT_TRUE(library.ok()) << library.error();
    return library.api();
}

KeyboardTest::KeyboardTest() : api(LinkedTalmiron()) {
    home.Write("KESTRAVO/KESTRAVO.DAT", kControllers);
    EXPECT_TRUE(platform::WritePrivateProfileString("MIDI", "Mapper", "loopback", "SYSTEM.INI"));
    EXPECT_TRUE(platform::WritePrivateProfileString("MIDI", "Input", "loopback", "SYSTEM.INI"));
    model.state.files = AppFiles::For(platform::ApplicationDirectory(), platform::SettingsDirectory());
    platform::LoopbackClear();
}

KeyboardTest::~KeyboardTest() {
    api.AWEMIDI(0);
}

void KeyboardTest::OpenMidi() {
    model.state.midiActive = api.AWEMIDI(-1) != 0;
    ASSERT_TRUE(model.state.midiActive);
    platform::LoopbackClear();
}

std::vector<uint32_t> KeyboardTest::Sent() const {
    return platform::LoopbackSent();
}

} // namespace kestravo::testing
