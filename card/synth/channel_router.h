#pragma once
// The card's MIDI input: bank select (controller 0) and program change choose the slot each channel
// plays, everything else goes to the engine. When the card's contents change, every channel is
// given what its slot plays now, so an upload is heard at the next note without a new program change.
#include "card/synth/play_table.h"
#include "card/synth/synth_engine.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace card::synth {

class ChannelRouter {
public:
    explicit ChannelRouter(SynthEngine& engine);

    // A short message, status byte lowest. Safe from any thread.
    void Send(uint32_t message);
    // Changes the table and gives every channel what its slot plays now.
    template <typename Change> void ChangeTable(Change change) {
        std::lock_guard lock(mutex_);
        change(table_);
        for (int channel = 0; channel < kChannelCount; ++channel) {
            Apply(channel);
        }
    }
    bool TableUses(int font) const;

private:
    struct Selection {
        int bank = 0;
        int program = 0;
    };
    void Apply(int channel);

    SynthEngine& engine_;
    mutable std::mutex mutex_;
    PlayTable table_;
    std::array<Selection, kChannelCount> channels_{};
};

} // namespace card::synth
