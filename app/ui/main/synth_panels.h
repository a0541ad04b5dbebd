#pragma once
// The synthesizer panels the main window's logic calls: the AWE32 bank panel and the effects tab.
#include "app/panels/awe32/awe32_panel.h"
#include "app/panels/fx/fx_panel.h"

namespace kestravo {

struct SynthPanels {
    Awe32Panel& awe32;
    FxPanel& fx;
};

} // namespace kestravo
