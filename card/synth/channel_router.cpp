#include "card/synth/channel_router.h"

#include "contracts/midi_status.h"

namespace card::synth {

namespace {
constexpr uint8_t kController = contracts::midi::kControlChange;
constexpr uint8_t kProgramChange = contracts::midi::kProgramChange;
constexpr uint8_t kSystemReset = contracts::midi::kSystemReset;
constexpr uint32_t kBankSelect = 0;
} // namespace

ChannelRouter::ChannelRouter(SynthEngine& engine) : engine_(engine) {}

void ChannelRouter::Send(uint32_t message) {
    const auto status = static_cast<uint8_t>(message & 0xFF);
    const int channel = status & 0x0F;
    const uint32_t data1 = (message >> 8) & 0x7F;
    const uint32_t data2 = (message >> 16) & 0x7F;
    std::lock_guard lock(mutex_);
    if (status == kSystemReset) {
        engine_.Play(message);
        channels_.fill({});
        for (int each = 0; each < kChannelCount; ++each) {
            Apply(each);
        }
        return;
    }
    switch (status & contracts::midi::kKindMask) {
    case kController:
        if (data1 == kBankSelect) {
            channels_[channel].bank = static_cast<int>(data2); // takes effect at the next program change
            return;
        }
        break;
    case kProgramChange:
        channels_[channel].program = static_cast<int>(data1);
        Apply(channel);
        return;
    default:
        break;
    }
    engine_.Play(message);
}

bool ChannelRouter::TableUses(int font) const {
    std::lock_guard lock(mutex_);
    return table_.Uses(font);
}

void ChannelRouter::Apply(int channel) {
    const Selection& selection = channels_[channel];
    const auto preset = table_.Lookup(channel, selection.bank, selection.program);
    if (!preset || !engine_.Select(channel, preset->font, preset->bank, preset->program)) {
        engine_.Unselect(channel);
    }
}

} // namespace card::synth
