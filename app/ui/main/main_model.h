#pragma once
// Everything the main window shows or keeps, as plain models; the Qt views mirror them.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/startup/app_state.h"
#include "app/core/startup/data_file.h"
#include "app/core/startup/options.h"
#include "app/panels/awe32/awe32_model.h"
#include "app/panels/fx/fx_model.h"

#include <array>
#include <string>

namespace kestravo {

struct MainModel {
    AppState state;
    OptionBoxes options;
    BankListModel bankList;                                  // lstBank
    WaveParameterSets waveSets;                              // one per WAV entry of lstBank
    BankComboModel bankCombo;                                // cbBank
    StatusLine status;                                       // panStatus(0) and panStatus(1)
    std::array<std::string, 2> defaultPaths{"C:\\", "C:\\"}; // txtDefaultPath(0) SBK/WAV, (1) AWB
    SoundFontParameterTable soundFontParameters;
    Awe32Model awe32;       // lstAWE and the DRAM line of the "&AWE32" tab
    FxModel fx;             // the "F&X" tab: effect types, FX sets and the FX Factory's controls
    std::string initUpload; // the hidden label InitUpload
};

} // namespace kestravo
