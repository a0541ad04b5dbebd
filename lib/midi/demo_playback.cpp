/*
 * Opens a MIDI file on the MCI sequencer, starts it without waiting for its end and hands back the
 * device ID that StopMidi later needs to close it.
 */
#include "lib/midi/demo_playback.h"

#include "platform/sequencer.h"

namespace talmiron {

namespace {

constexpr uint32_t kFailed = 0xFFFF;

uint32_t FailedPlayResult(uint16_t errorValue) {
    return (static_cast<uint32_t>(errorValue) << 16) | kFailed;
}

} // namespace

uint32_t PlayMidi(const char* file) {
    platform::MciOpenParms open;
    open.deviceType = "sequencer";
    open.elementName = file;
    const uint32_t openError = platform::MciSendCommand(
        0, platform::MCI_OPEN, platform::MCI_OPEN_TYPE | platform::MCI_OPEN_ELEMENT, &open);
    if (openError != 0) {
        // Folds both halves of the error into 16 bits: error 0x0113 is returned as 0x0113FFFF.
        return FailedPlayResult(static_cast<uint16_t>((openError & 0xFFFF) | (openError >> 16)));
    }
    if (platform::MciSendCommand(open.deviceId, platform::MCI_PLAY, 0, nullptr) != 0) {
        // The caller gets no device ID after a failed play, so the device must be closed here.
        const uint32_t closeResult = platform::MciSendCommand(open.deviceId, platform::MCI_CLOSE, 0, nullptr);
        return FailedPlayResult(static_cast<uint16_t>(closeResult >> 16));
    }
    return open.deviceId;
}

uint32_t StopMidi(uint16_t device) {
    return platform::MciSendCommand(device, platform::MCI_CLOSE, 0, nullptr);
}

} // namespace talmiron
