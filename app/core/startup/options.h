#pragma once
// The eight option check boxes of the Options tab.
#include <array>
#include <functional>

namespace kestravo {

// In the order in which the settings file is read.
enum class Option {
    AutomaticOnChange,
    DisplayUsed,
    SaveLoadBank,
    OnTop,
    DockKeyboard,
    KeepMidi,
    KnownFX,
    AutomaticFX
};
constexpr int kOptionCount = 8;
constexpr std::array<Option, kOptionCount> kAllOptions = {
    Option::AutomaticOnChange, Option::DisplayUsed, Option::SaveLoadBank, Option::OnTop,
    Option::DockKeyboard,      Option::KeepMidi,    Option::KnownFX,      Option::AutomaticFX};

const char* OptionControlName(Option option); // "chkAutomaticOnChange", "chkLoadSaveBanks", ...
const char* OptionCaption(Option option);     // "Automatic Upload", " Display only known FX parameters", ...
const char* OptionSettingsKey(Option option); // "AutomaticOnChange", "SaveLoadBank", ...

class OptionBoxes {
public:
    // Runs after a box changed its state, whether by the user or by the program, as a click does.
    using ClickAction = std::function<void(Option option, bool checked)>;

    bool checked(Option option) const { return checked_[static_cast<int>(option)]; }
    // Changes the box; the click action runs only when the state changes.
    void set(Option option, bool checked);
    // The user clicked the box: toggles it.
    void click(Option option) { set(option, !checked(option)); }
    void setClickAction(ClickAction action) { action_ = std::move(action); }

private:
    std::array<bool, kOptionCount> checked_{};
    ClickAction action_;
};

} // namespace kestravo
