#pragma once
// What every slot of the card plays: a preset of a font loaded into the engine, or nothing. Bank 0
// has a second row for the drum channel, where the emulation's drum kits play.
#include <array>
#include <optional>

namespace card::synth {

inline constexpr int kTableBanks = 128;
inline constexpr int kTablePrograms = 128;
inline constexpr int kDrumChannel = 9;

struct FontPreset {
    int font = -1; // the engine's font id
    int bank = 0;  // the preset's bank and program inside that font
    int program = 0;
    friend bool operator==(const FontPreset&, const FontPreset&) = default;
};

class PlayTable {
public:
    // What a channel plays with that bank selected and that program; bank 0 on the drum channel
    // plays the drum kit of that program.
    std::optional<FontPreset> Lookup(int channel, int bank, int program) const;

    void Set(int bank, int program, std::optional<FontPreset> preset);
    void SetDrumKit(int program, std::optional<FontPreset> preset);
    // Whether any slot or kit still plays from that font.
    bool Uses(int font) const;

private:
    std::array<std::array<std::optional<FontPreset>, kTablePrograms>, kTableBanks> slots_{};
    std::array<std::optional<FontPreset>, kTablePrograms> drumKits_{};
};

} // namespace card::synth
