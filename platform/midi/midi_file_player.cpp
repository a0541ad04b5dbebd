#include "platform/midi/midi_file_player.h"

#include "contracts/midi_status.h"
#include "platform/process_lock.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace platform::midi {

namespace {

constexpr double kSampleRate = 64000.0;
constexpr int kBlockFrames = 64; // FluidSynth's own block: its sample timers fire once per block

// FluidSynth's informational and warning lines would only clutter the user's terminal.
void QuietFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

uint32_t ShortMessage(fluid_midi_event_t* event) {
    const int type = fluid_midi_event_get_type(event);
    const int channel = fluid_midi_event_get_channel(event);
    const auto status = static_cast<uint32_t>((type & contracts::midi::kKindMask) |
                                              (channel & contracts::midi::kChannelMask));
    uint32_t data1 = 0;
    uint32_t data2 = 0;
    switch (type) {
    case contracts::midi::kNoteOff:
    case contracts::midi::kNoteOn: // velocity 0 included, as the player delivers it, velocity 0 included, as
                                   // the player delivers it
    case contracts::midi::kKeyPressure:
        data1 = fluid_midi_event_get_key(event);
        data2 = fluid_midi_event_get_velocity(event);
        break;
    case contracts::midi::kControlChange:
        data1 = fluid_midi_event_get_control(event);
        data2 = fluid_midi_event_get_value(event);
        break;
    case contracts::midi::kProgramChange:
        data1 = fluid_midi_event_get_program(event);
        break;
    case contracts::midi::kChannelPressure:
        data1 = fluid_midi_event_get_program(event); // channel pressure travels in the program field
        break;
    case contracts::midi::kPitchBend: {
        const int bend = fluid_midi_event_get_pitch(event);
        data1 = bend & 0x7F;
        data2 = (bend >> 7) & 0x7F;
        break;
    }
    default:
        return 0; // system exclusive and meta events are not short messages
    }
    return status | ((data1 & 0x7F) << 8) | ((data2 & 0x7F) << 16);
}

static_assert(kBlockFrames * 1'000'000 / static_cast<int>(kSampleRate) == MidiFilePlayer::kBlockMicros);

} // namespace

MidiFilePlayer::MidiFilePlayer(const std::vector<uint8_t>& file, std::function<void(uint32_t)> send)
    : send_(std::move(send)) {
    QuietFluidLog();
    settings_ = new_fluid_settings();
    if (settings_ != nullptr) {
        // The player follows the synthesizer's sample clock, which PlayBlock advances.
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "player.reset-synth", 0);
        fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        std::lock_guard making(platform::SynthesizerMakingLock());
        synth_ = new_fluid_synth(settings_);
    }
    if (synth_ != nullptr) {
        player_ = new_fluid_player(synth_);
    }
    if (player_ == nullptr ||
        fluid_player_set_playback_callback(player_, &MidiFilePlayer::Deliver, this) != FLUID_OK ||
        fluid_player_add_mem(player_, file.data(), file.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
        Release();
        throw std::runtime_error("the MIDI file player could not be set up");
    }
}

MidiFilePlayer::~MidiFilePlayer() {
    Release();
}

void MidiFilePlayer::Release() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
}

bool MidiFilePlayer::PlayBlock() {
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};
    fluid_synth_write_float(synth_, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
    if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
        return false;
    }
    // The song is loaded during the first block; from then on the tick count tells its end. The
    // total is counted over every event of the song, so it is asked once.
    if (totalTicks_ <= 0) {
        totalTicks_ = fluid_player_get_total_ticks(player_);
    }
    return fluid_player_get_current_tick(player_) < totalTicks_;
}

int MidiFilePlayer::Deliver(void* self, fluid_midi_event_t* event) {
    const uint32_t message = ShortMessage(event);
    if (message != 0) {
        static_cast<MidiFilePlayer*>(self)->send_(message);
    }
    return FLUID_OK;
}

} // namespace platform::midi
