#pragma once
// The MCI sequencer: plays a Standard MIDI File through the MIDI mapper on its own timing thread.
// Commands and results in the shape of the classic media control interface; one sequencer device
// can be open at a time.
#include <cstdint>
#include <memory>

namespace platform {

constexpr uint16_t MCI_OPEN = 0x0803;
constexpr uint16_t MCI_CLOSE = 0x0804;
constexpr uint16_t MCI_PLAY = 0x0806;

constexpr uint32_t MCI_OPEN_ELEMENT = 0x0200;
constexpr uint32_t MCI_OPEN_TYPE = 0x2000;

constexpr uint32_t MCIERR_INVALID_DEVICE_ID = 257;
constexpr uint32_t MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr uint32_t MCIERR_INVALID_DEVICE_NAME = 263;
constexpr uint32_t MCIERR_DEVICE_OPEN = 265; // the sequencer is busy with another file
constexpr uint32_t MCIERR_MISSING_PARAMETER = 273;
constexpr uint32_t MCIERR_FILE_NOT_FOUND = 275;
constexpr uint32_t MCIERR_INTERNAL = 277;
constexpr uint32_t MCIERR_INVALID_FILE = 296;         // not a readable Standard MIDI File
constexpr uint32_t MCIERR_SEQ_PORT_NONEXISTENT = 338; // the mapper's output could not be opened

struct MciOpenParms {
    uintptr_t callback = 0;
    uint16_t deviceId = 0;             // set by a successful MCI_OPEN
    const char* deviceType = nullptr;  // "sequencer"
    const char* elementName = nullptr; // the file: a DOS path
    const char* alias = nullptr;
};

// MCI_OPEN takes device 0 and a MciOpenParms; MCI_PLAY starts from the beginning and returns at
// once; MCI_CLOSE stops at once, silences every channel and releases the device.
uint32_t MciSendCommand(uint16_t device, uint16_t command, uint32_t flags, void* params);

// What drives the sequencer's timing thread: each call waits until the next block of `blockMicros`
// may be played and returns false when the thread should stop waiting for good.
class SequencerClock {
public:
    virtual ~SequencerClock() = default;
    virtual bool WaitForNextBlock(uint32_t blockMicros) = 0;
    // Wakes a thread blocked in WaitForNextBlock so that it returns false.
    virtual void Cancel() = 0;
    // Makes the clock usable again for the next playback.
    virtual void Reset() = 0;
    // The timing thread has stopped asking for blocks: the song ended or the device closed.
    virtual void Ended() {}
};

// Replaces the real-time clock for devices opened afterwards (nullptr restores it).
void SetSequencerClock(std::shared_ptr<SequencerClock> clock);

} // namespace platform
