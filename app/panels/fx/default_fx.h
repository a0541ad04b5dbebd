#pragma once
// The frame "Default FX": the card's predefined reverb and chorus types, chosen through the manager.
#include "app/core/common/talmiron_api.h"
#include "app/panels/fx/fx_model.h"

namespace kestravo {

class DefaultFx {
public:
    DefaultFx(FxModel& model, const TalmironApi& talmiron) : model_(model), talmiron_(talmiron) {}

    // The card's current types into the two lists (at start and on WM_USER_NOTIFY). Sends nothing
    // and keeps the set names; a type that no list has leaves that list as it was.
    void ShowEffectTypes();
    // The user picked a type: both positions go to the card and that list's set name is cleared.
    void ChooseReverbType(int position);
    void ChooseChorusType(int position);
    // "Default FX": the card is made to take the two selected types afresh.
    void RestoreSelectedTypes();

private:
    void SendTypes(int reverb, int chorus);

    FxModel& model_;
    const TalmironApi& talmiron_;
};

} // namespace kestravo
