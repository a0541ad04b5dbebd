// The midi exports: each forwards in one line to the core; no exception leaves the library.
#include "lib/exports/boundary.h"
#include "lib/exports/talmiron.h"
#include "lib/midi/demo_playback.h"
#include "lib/midi/dropped_file.h"
#include "lib/midi/midi_connection.h"
#include "lib/midi/notifications.h"
#include "lib/midi/text_utilities.h"
#include "platform/sequencer.h"

namespace {
constexpr uint32_t kPlayFailed = (platform::MCIERR_INTERNAL << 16) | 0xFFFF;
} // namespace

// The registered window, after registering `window` when set is non-zero.
uint16_t AWEREGISTERHANDLE(uint16_t window, int16_t set) {
    return talmiron::Guarded<uint16_t>(0, [&] { return talmiron::RegisterHandle(window, set); });
}

// 1 when MIDI is open (on non-zero) or closed (on 0), 0 when a device could not be opened.
int16_t AWEMIDI(int16_t on) {
    return talmiron::Guarded<int16_t>(0, [&] { return talmiron::SwitchMidi(on); });
}

// 1 when the message was handed to the output, 0 while MIDI is closed.
int16_t AWEMIDISEND(int16_t status, int16_t data1, int16_t data2) {
    return talmiron::Guarded<int16_t>(0, [&] { return talmiron::SendMidi(status, data1, data2); });
}

// 1 for a note-on (note and velocity filled), else 0; the message is passed on while MIDI is open.
int16_t AWECHECKMIDIDATA(uint32_t message, uint16_t* note, uint16_t* velocity) {
    return talmiron::Guarded<int16_t>(0, [&] { return talmiron::CheckMidiData(message, note, velocity); });
}

// Posts the bank-switch request (6024, lParam = value) to the registered window.
void AWENOTIFYLOADBANK(intptr_t value) {
    talmiron::Guarded([&] { talmiron::NotifyLoadBank(value); });
}

// The MCI device ID in the low 16 bits, or 0xFFFF there and an error value in the high 16 bits.
uint32_t AWEPLAYMIDI(const char* file) {
    return talmiron::Guarded<uint32_t>(kPlayFailed, [&] { return talmiron::PlayMidi(file); });
}

// The result of closing the MCI device (0 for success).
uint32_t AWESTOPMIDI(uint16_t device) {
    return talmiron::Guarded<uint32_t>(platform::MCIERR_INTERNAL, [&] { return talmiron::StopMidi(device); });
}

// Nothing; the first dropped file (or "") is in `file` and the drop is ended.
void AWEGETDROPPEDFILE(uint16_t drop, char* file, uint16_t capacity) {
    talmiron::Guarded([&] { talmiron::GetDroppedFile(drop, file, capacity); });
}

// The value of the hexadecimal digits in the text.
uint32_t AWEUTILHEX(const char* text) {
    return talmiron::Guarded<uint32_t>(0, [&] { return talmiron::UtilHex(text); });
}

// The byte at `position` of `text` (0 to 255), 0 for a null address.
uint16_t AWEUTILGETCHAR(const char* text, uint16_t position) {
    return talmiron::Guarded<uint16_t>(0, [&] { return talmiron::UtilGetChar(text, position); });
}
