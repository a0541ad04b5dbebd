#include "app/core/startup/options.h"

namespace kestravo {

namespace {
struct OptionText {
    const char* control;
    const char* caption;
    const char* key;
};
constexpr std::array<OptionText, kOptionCount> kOptionTexts = {{
    {"chkAutomaticOnChange", "Automatic Upload", "AutomaticOnChange"},
    {"chkDisplayUsed", "Display only used patches", "DisplayUsed"},
    {"chkLoadSaveBanks", "Save/Load User-Banks", "SaveLoadBank"},
    {"chkOnTop", "Window is always on &top", "OnTop"},
    {"chkDockVKbd", "Dock Virtual Keyboard", "DockKeyboard"},
    {"chkKeepMidi", "Keep MIDI always active", "KeepMidi"},
    {"chkKnownFX", " Display only known FX parameters", "KnownFX"},
    {"chkAutomaticFX", "Automatic FX change", "AutomaticFX"},
}};
} // namespace

const char* OptionControlName(Option option) {
    return kOptionTexts[static_cast<int>(option)].control;
}
const char* OptionCaption(Option option) {
    return kOptionTexts[static_cast<int>(option)].caption;
}
const char* OptionSettingsKey(Option option) {
    return kOptionTexts[static_cast<int>(option)].key;
}

void OptionBoxes::set(Option option, bool checked) {
    bool& box = checked_[static_cast<int>(option)];
    if (box == checked) {
        return;
    }
    box = checked;
    if (action_) {
        action_(option, checked);
    }
}

} // namespace kestravo
