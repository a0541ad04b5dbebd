/*
 * Supplies the fixed texts of the effect lists and finds the set behind the selected line. The
 * name arrays are function statics, so the returned references stay valid while the program runs.
 */
#include "app/panels/fx/fx_model.h"

namespace kestravo {

const std::array<const char*, kEffectTypeCount>& ReverbTypeNames() {
    static const std::array<const char*, kEffectTypeCount> names = {
        "0 - Room 1", "1 - Room 2", "2 - Room 3", "3 - Hall 1",
        "4 - Hall 2", "5 - Plate",  "6 - Delay",  "7 - Panning Delay"};
    return names;
}

const std::array<const char*, kEffectTypeCount>& ChorusTypeNames() {
    static const std::array<const char*, kEffectTypeCount> names = {
        "0 - Chorus 1",       "1 - Chorus 2", "2 - Chorus 3",    "3 - Chorus 4",
        "4 - Feedback Delay", "5 - Flanger",  "6 - Short Delay", "7 - Short Delay FB"};
    return names;
}

const std::array<const char*, 2>& FxKindNames() {
    static const std::array<const char*, 2> names = {"Reverb Sets", "Chorus Sets"};
    return names;
}

// Goes from line to table index to set, checking both ranges. The pointer leads into sets, so
// fetch it again after the table has grown.
FxSet* FxModel::SelectedSet() {
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines.size())) {
        return nullptr;
    }
    const int set = lines[selectedLine].set;
    return set >= 0 && set < static_cast<int>(sets.size()) ? &sets[set] : nullptr;
}

} // namespace kestravo
