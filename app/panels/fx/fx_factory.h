#pragma once
// The frame "FX Factory": effect sets listed by kind, edited parameter by parameter in hexadecimal,
// copied, deleted and written straight to the EMU8000's effect registers.
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/startup/app_files.h"
#include "app/core/startup/options.h"
#include "app/panels/fx/fx_model.h"

#include <string>

namespace kestravo {

class FxFactory {
public:
    FxFactory(FxModel& model, const TalmironApi& talmiron, const OptionBoxes& options)
        : model_(model), talmiron_(talmiron), options_(options) {}

    // First activation: the descriptions of KESTRAVO.DAT, the sets of FX.DAT (or the factory sets),
    // then the reverb sets listed.
    void LoadEffectData(const AppFiles& files, StatusLine& status);
    // Shut-down: every set that is not deleted into FX.DAT; false when the file could not be written.
    bool SaveEffectSets(const std::string& fxSetFile, StatusLine& status) const;

    // cbFX chosen (0 reverb sets, 1 chorus sets).
    void ChooseKind(int kind);
    // " Display only known FX parameters" changed: the shown kind is listed again.
    void KnownFxChanged();
    void SelectLine(int line);
    void SelectParameter(int position);
    // Every change of cParValue and of cFXName.
    void EditValue(const std::string& text);
    void Rename(const std::string& text);

    // "Load setting to AWE32" and a double click on a line.
    void LoadSettingToCard();
    void CreateSet();
    void DeleteSet();
    // The first set of that name that is not deleted goes to the card; nothing when there is none.
    void ApplyFxSetByName(const std::string& name);

    // A value or a name of a set was edited since the start: the close asks to save FX.DAT.
    bool setsChanged() const { return setsChanged_; }

private:
    void ListSets();
    void ListParameters();
    void ShowParameter();
    void Apply(const FxSet& set);
    std::string& LastSetName(int16_t kind);

    FxModel& model_;
    const TalmironApi& talmiron_;
    const OptionBoxes& options_;
    bool setsChanged_ = false;
};

} // namespace kestravo
