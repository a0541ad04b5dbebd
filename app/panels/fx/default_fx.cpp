#include "app/panels/fx/default_fx.h"

#include <algorithm>

namespace kestravo {

namespace {
bool IsType(int position) {
    return position >= 0 && position < kEffectTypeCount;
}
} // namespace

void DefaultFx::ShowEffectTypes() {
    const uint32_t types = talmiron_.AWEGETFX();
    const int reverb = static_cast<int>(types & 0xFFFFu);
    const int chorus = static_cast<int>(types >> 16);
    if (IsType(reverb)) {
        model_.reverbType = reverb;
    }
    if (IsType(chorus)) {
        model_.chorusType = chorus;
    }
    model_.Changed();
}

void DefaultFx::ChooseReverbType(int position) {
    if (!IsType(position)) {
        return;
    }
    model_.reverbType = position;
    SendTypes(model_.reverbType, model_.chorusType);
    model_.lastReverbSet.clear();
    model_.Changed();
}

void DefaultFx::ChooseChorusType(int position) {
    if (!IsType(position)) {
        return;
    }
    model_.chorusType = position;
    SendTypes(model_.reverbType, model_.chorusType);
    model_.lastChorusSet.clear();
    model_.Changed();
}

void DefaultFx::RestoreSelectedTypes() {
    // Another type first, so that the card really loads the selected ones again.
    SendTypes(model_.reverbType == 0 ? 1 : 0, model_.chorusType == 0 ? 1 : 0);
    SendTypes(model_.reverbType, model_.chorusType);
}

void DefaultFx::SendTypes(int reverb, int chorus) {
    // A list without a selection (the card reported a type it does not have) sends type 0.
    talmiron_.AWESETFX(static_cast<int16_t>(std::max(reverb, 0)), static_cast<int16_t>(std::max(chorus, 0)));
}

} // namespace kestravo
