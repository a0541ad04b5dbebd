#pragma once
// The effects tab's logic in one piece: the default types, the FX Factory and what a virtual bank
// file keeps of them (the selected types and the names of the sets last applied).
#include "app/core/bank/bank_peers.h"
#include "app/panels/fx/default_fx.h"
#include "app/panels/fx/fx_factory.h"

namespace kestravo {

class FxPanel : public EffectSelection {
public:
    FxPanel(FxModel& model, const TalmironApi& talmiron, const OptionBoxes& options)
        : model_(model), types_(model, talmiron), factory_(model, talmiron, options) {}

    DefaultFx& types() { return types_; }
    FxFactory& factory() { return factory_; }
    const FxFactory& factory() const { return factory_; }
    // The FX sets differ from FX.DAT as read at the start.
    bool settingsChanged() const { return factory_.setsChanged(); }

    // EffectSelection: a bank file chooses types as the user does and names the sets to apply.
    int reverbType() const override { return model_.reverbType; }
    int chorusType() const override { return model_.chorusType; }
    void SelectReverbType(int position) override { types_.ChooseReverbType(position); }
    void SelectChorusType(int position) override { types_.ChooseChorusType(position); }
    std::string reverbSetName() const override { return model_.lastReverbSet; }
    std::string chorusSetName() const override { return model_.lastChorusSet; }
    void ApplyReverbSet(const std::string& name) override { ApplySet(model_.lastReverbSet, name); }
    void ApplyChorusSet(const std::string& name) override { ApplySet(model_.lastChorusSet, name); }

private:
    void ApplySet(std::string& lastSetName, const std::string& name) {
        lastSetName = name;
        factory_.ApplyFxSetByName(name);
        model_.Changed();
    }

    FxModel& model_;
    DefaultFx types_;
    FxFactory factory_;
};

} // namespace kestravo
