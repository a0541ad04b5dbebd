#pragma once
// What the "F&X" tab shows and keeps: the predefined effect types, the names of the sets last sent
// to the card, the effect sets with their descriptions and the state of the FX Factory's controls.
// The view re-reads it after every change.
#include "app/panels/fx/fx_data.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr int kEffectTypeCount = 8;
// cbReverb and cbChorus; a line's position is the type number the card takes.
const std::array<const char*, kEffectTypeCount>& ReverbTypeNames();
const std::array<const char*, kEffectTypeCount>& ChorusTypeNames();
// cbFX: position 0 lists the reverb sets, 1 the chorus sets.
const std::array<const char*, 2>& FxKindNames();

// A line of lstFX and the table index of its set.
struct FxListLine {
    std::string text;
    int set = 0;
    bool operator==(const FxListLine&) const = default;
};

// An entry of cbFXParam ("07 - Diffusion 2") and the parameter it stands for.
struct FxParameterEntry {
    std::string text;
    int number = 0;
    bool operator==(const FxParameterEntry&) const = default;
};

struct FxModel {
    // "Default FX": the selected positions, -1 for none.
    int reverbType = -1;
    int chorusType = -1;
    // The sets last applied to the card; "" after a predefined type was chosen.
    std::string lastReverbSet;
    std::string lastChorusSet;

    FxDescriptions descriptions;
    FxSetTable sets;

    // "FX Factory"
    int kind = -1; // cbFX, -1 before the sets are listed
    std::vector<FxListLine> lines;
    int selectedLine = -1;
    std::string name; // cFXName
    std::vector<FxParameterEntry> parameters;
    int selectedParameter = -1;
    std::string value;   // cParValue
    int valueDigits = 4; // the most characters cParValue takes
    std::string bits = "Bits";
    std::string info = "Info-text";

    // The set of the selected line; nullptr when no line is selected.
    FxSet* SelectedSet();
    // The view re-reads the model after every change.
    std::function<void()> onChange;
    void Changed() const {
        if (onChange) {
            onChange();
        }
    }
};

} // namespace kestravo
