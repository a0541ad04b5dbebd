#pragma once
// Parsing and timing of a Standard MIDI File, by FluidSynth's player. Its synthesizer only hosts the
// player's clock: the player's events go to `send` as short messages and nothing is rendered as sound.
#include <cstdint>
#include <fluidsynth.h>
#include <functional>
#include <vector>

namespace platform::midi {

class MidiFilePlayer {
public:
    // One block of the player's clock: 64 frames at 64 kHz, so that blocks add up to song time exactly.
    static constexpr uint32_t kBlockMicros = 1000;

    // `file` must be a playable SMF (see playable_smf.h). Throws std::runtime_error when FluidSynth
    // cannot be set up.
    MidiFilePlayer(const std::vector<uint8_t>& file, std::function<void(uint32_t)> send);
    ~MidiFilePlayer();
    MidiFilePlayer(const MidiFilePlayer&) = delete;
    MidiFilePlayer& operator=(const MidiFilePlayer&) = delete;

    // Advances the song by one block, sending the events that fall into it; false once the song has
    // ended (judged by the tick count: the player's own end status comes later).
    bool PlayBlock();

private:
    static int Deliver(void* self, fluid_midi_event_t* event);
    void Release();

    std::function<void(uint32_t)> send_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int totalTicks_ = 0; // the song's length, once it is loaded
};

} // namespace platform::midi
