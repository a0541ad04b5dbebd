// The midi exports: each forwards in one line to the core; no exception leaves the library.
#include "midi/demo_playback.h"
#include "midi/dropped_file.h"
#include "midi/midi_connection.h"
#include "midi/notifications.h"
#include "midi/text_utilities.h"
#include "platform/sequencer.h"
#include "talmiron.h"

namespace {
constexpr uint32_t kPlayFailed = (platform::MCIERR_INTERNAL << 16) | 0xFFFF;
} // namespace

extern "C" {

// The registered window, after registering `window` when set is non-zero.
AWE_EXPORT uint16_t AWEREGISTERHANDLE(uint16_t window, int16_t set) try {
    return talmiron::RegisterHandle(window, set);
} catch (...) {
    return 0;
}

// 1 when MIDI is open (on non-zero) or closed (on 0), 0 when a device could not be opened.
AWE_EXPORT int16_t AWEMIDI(int16_t on) try { return talmiron::SwitchMidi(on); } catch (...) {
    return 0;
}

// 1 when the message was handed to the output, 0 while MIDI is closed.
AWE_EXPORT int16_t AWEMIDISEND(int16_t status, int16_t data1, int16_t data2) try {
    return talmiron::SendMidi(status, data1, data2);
} catch (...) {
    return 0;
}

// 1 for a note-on (note and velocity filled), else 0; the message is passed on while MIDI is open.
AWE_EXPORT int16_t AWECHECKMIDIDATA(uint32_t message, uint16_t* note, uint16_t* velocity) try {
    return talmiron::CheckMidiData(message, note, velocity);
} catch (...) {
    return 0;
}

// Posts the bank-switch request (6024, lParam = value) to the registered window.
AWE_EXPORT void AWENOTIFYLOADBANK(intptr_t value) try { talmiron::NotifyLoadBank(value); } catch (...) {
}

// The MCI device ID in the low 16 bits, or 0xFFFF there and an error value in the high 16 bits.
AWE_EXPORT uint32_t AWEPLAYMIDI(const char* file) try { return talmiron::PlayMidi(file); } catch (...) {
    return kPlayFailed;
}

// The result of closing the MCI device (0 for success).
AWE_EXPORT uint32_t AWESTOPMIDI(uint16_t device) try { return talmiron::StopMidi(device); } catch (...) {
    return platform::MCIERR_INTERNAL;
}

// Nothing; the first dropped file (or "") is in `file` and the drop is ended.
AWE_EXPORT void AWEGETDROPPEDFILE(uint16_t drop, char* file, uint16_t capacity) try {
    talmiron::GetDroppedFile(drop, file, capacity);
} catch (...) {
}

// The value of the hexadecimal digits in the text.
AWE_EXPORT uint32_t AWEUTILHEX(const char* text) try { return talmiron::UtilHex(text); } catch (...) {
    return 0;
}

// The byte at `position` of `text` (0 to 255), 0 for a null address.
AWE_EXPORT uint16_t AWEUTILGETCHAR(const char* text, uint16_t position) try {
    return talmiron::UtilGetChar(text, position);
} catch (...) {
    return 0;
}

} // extern "C"
