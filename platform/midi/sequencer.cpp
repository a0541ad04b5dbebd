/*
 * Plays one MIDI file at a time through the MIDI mapper, driven by open, play and close commands.
 * Opening reads and checks the whole file into memory, and playing works from that copy. A play
 * opens the output, builds a player over the bytes and starts a thread that waits on the clock,
 * then plays a block, until one of the two reports the end. MciSendCommand holds one mutex for the
 * whole command; the thread's own loop does not lock it, so a command can join the thread while
 * holding it.
 */
#include "platform/sequencer.h"

#include "contracts/midi_status.h"
#include "platform/midi.h"
#include "platform/midi/midi_file_player.h"
#include "platform/midi/playable_smf.h"
#include "platform/midi/sequencer_clock.h"
#include "platform/paths.h"
#include "platform/src/ascii_case.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// 16 << 20 is 16,777,216 bytes; a file of exactly that size is still accepted, because the check
// below uses "greater than".
constexpr uintmax_t kLargestMidiFile = 16u << 20;
constexpr uint32_t kControlAllNotesOff = 123;
// Device IDs run from 1 to 0xFFFE: 0 is no device and 0xFFFF marks a failed play in a play result.
constexpr uint16_t kLastDeviceId = 0xFFFE;

// One open sequencer: the file read at open, and while playing the mapper output, the player and
// the timing thread.
class SequencerDevice {
public:
    SequencerDevice(uint16_t id, std::vector<uint8_t> file) : id_(id), file_(std::move(file)) {}
    ~SequencerDevice() { Stop(); }

    uint16_t Id() const { return id_; }

    // Starts the song from the beginning, even when it is already playing, and returns once the
    // thread runs, not when the song ends. Failures after the output is open go through Stop,
    // which copes with a half-built state.
    uint32_t Play() {
        Stop();
        if (MidiOutOpen(kMidiMapper, &output_) != MMSYSERR_NOERROR) {
            return MCIERR_SEQ_PORT_NONEXISTENT;
        }
        outputOpen_ = true;
        try {
            player_ = std::make_unique<midi::MidiFilePlayer>(
                file_, [output = output_](uint32_t message) { MidiOutShortMsg(output, message); });
        } catch (const std::runtime_error&) {
            Stop();
            return MCIERR_INTERNAL;
        }
        clock_ = midi::ClockForPlayback();
        // A clock set with SetSequencerClock is handed out again on the next play and may still be
        // cancelled from the last one.
        clock_->Reset();
        try {
            // The thread shares ownership of the clock but has a plain pointer to the player, so
            // player_ must not be reset before the thread is joined.
            thread_ = std::thread([clock = clock_, player = player_.get()] {
                while (clock->WaitForNextBlock(midi::MidiFilePlayer::kBlockMicros) && player->PlayBlock()) {
                }
                clock->Ended();
            });
        } catch (const std::system_error&) {
            Stop();
            return MCIERR_INTERNAL;
        }
        return 0;
    }

    // Ends playback at once and silences every channel the song may have left sounding.
    void Stop() {
        // A thread that reached the end of the song by itself is still joinable and must be joined
        // before thread_ is assigned again. Cancel comes first, since otherwise join would wait
        // for the rest of the song.
        if (thread_.joinable()) {
            clock_->Cancel();
            thread_.join();
        }
        player_.reset();
        clock_.reset();
        if (outputOpen_) {
            for (uint32_t channel = 0; channel < 16; ++channel) {
                // The status is in the low byte, the controller number in the next and the value,
                // 0, in the third: channel 2 gives 0x7BB2. The thread has ended by now, so the
                // player cannot start another note afterwards.
                MidiOutShortMsg(output_, (contracts::midi::kControlChange | channel) | (kControlAllNotesOff << 8));
            }
            MidiOutClose(output_);
            outputOpen_ = false;
        }
    }

private:
    uint16_t id_;
    std::vector<uint8_t> file_;
    uint16_t output_ = 0;
    bool outputOpen_ = false;
    std::shared_ptr<SequencerClock> clock_;
    std::unique_ptr<midi::MidiFilePlayer> player_;
    std::thread thread_;
};

struct Sequencer {
    std::mutex mutex;
    std::unique_ptr<SequencerDevice> open;
    // Kept after a close, so the next open gets a different ID and a command with the old one is
    // refused.
    uint16_t lastId = 0;
};

Sequencer& State() {
    static Sequencer sequencer;
    return sequencer;
}

uint32_t ReadMidiFile(const char* dosPath, std::vector<uint8_t>& bytes) {
    const auto hostPath = ResolveDosPath(dosPath);
    std::error_code error;
    if (!hostPath || !std::filesystem::is_regular_file(*hostPath, error)) {
        return MCIERR_FILE_NOT_FOUND;
    }
    // On failure file_size returns the largest uintmax_t, so an unreadable size is refused as
    // well.
    if (std::filesystem::file_size(*hostPath, error) > kLargestMidiFile || error) {
        return MCIERR_INVALID_FILE;
    }
    std::ifstream in(*hostPath, std::ios::binary);
    if (!in) {
        return MCIERR_FILE_NOT_FOUND;
    }
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return MCIERR_FILE_NOT_FOUND;
    }
    auto playable = midi::PlayableSmf(file);
    if (!playable) {
        return MCIERR_INVALID_FILE;
    }
    bytes = std::move(*playable);
    return 0;
}

// The file is read before the check for an open device, so a bad file gives its own error even
// while another song is open. The device ID is written only on success.
uint32_t Open(Sequencer& state, uint32_t flags, MciOpenParms* parms) {
    if (parms == nullptr || (flags & MCI_OPEN_ELEMENT) == 0 || (flags & MCI_OPEN_TYPE) == 0 ||
        parms->elementName == nullptr || parms->deviceType == nullptr) {
        return MCIERR_MISSING_PARAMETER;
    }
    if (!detail::EqualsNoCase(parms->deviceType, "sequencer")) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    std::vector<uint8_t> bytes;
    if (const uint32_t error = ReadMidiFile(parms->elementName, bytes); error != 0) {
        return error;
    }
    if (state.open != nullptr) {
        return MCIERR_DEVICE_OPEN;
    }
    // The first open gets 1; after 0xFFFE the count goes back to 1, skipping 0 and 0xFFFF.
    state.lastId = state.lastId >= kLastDeviceId ? 1 : static_cast<uint16_t>(state.lastId + 1);
    state.open = std::make_unique<SequencerDevice>(state.lastId, std::move(bytes));
    parms->deviceId = state.lastId;
    return 0;
}

} // namespace

uint32_t MciSendCommand(uint16_t device, uint16_t command, uint32_t flags, void* params) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (command == MCI_OPEN) {
        return Open(state, flags, static_cast<MciOpenParms*>(params));
    }
    if (command != MCI_PLAY && command != MCI_CLOSE) {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if (state.open == nullptr || state.open->Id() != device) {
        return MCIERR_INVALID_DEVICE_ID;
    }
    if (command == MCI_PLAY) {
        return state.open->Play();
    }
    // The destructor calls Stop, so the close returns after the thread has ended and the output is
    // closed.
    state.open.reset();
    return 0;
}

} // namespace platform
