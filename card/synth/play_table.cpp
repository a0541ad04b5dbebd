#include "card/synth/play_table.h"

namespace card::synth {

namespace {
bool InRange(int bank, int program) {
    return bank >= 0 && bank < kTableBanks && program >= 0 && program < kTablePrograms;
}
} // namespace

std::optional<FontPreset> PlayTable::Lookup(int channel, int bank, int program) const {
    if (!InRange(bank, program)) {
        return std::nullopt;
    }
    if (channel == kDrumChannel && bank == 0) {
        // A kit the emulation does not have plays its standard kit, as General MIDI asks.
        return drumKits_[program] ? drumKits_[program] : drumKits_[0];
    }
    return slots_[bank][program];
}

void PlayTable::Set(int bank, int program, std::optional<FontPreset> preset) {
    if (InRange(bank, program)) {
        slots_[bank][program] = preset;
    }
}

void PlayTable::SetDrumKit(int program, std::optional<FontPreset> preset) {
    if (InRange(0, program)) {
        drumKits_[program] = preset;
    }
}

bool PlayTable::Uses(int font) const {
    for (const auto& bank : slots_) {
        for (const auto& slot : bank) {
            if (slot && slot->font == font) {
                return true;
            }
        }
    }
    for (const auto& kit : drumKits_) {
        if (kit && kit->font == font) {
            return true;
        }
    }
    return false;
}

} // namespace card::synth
