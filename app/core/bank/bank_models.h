#pragma once
// The models the bank operations work on; the main window's model owns them.
#include "app/core/bank/bank_changes.h"
#include "app/core/bank/bank_combo_model.h"
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/startup/app_state.h"
#include "app/core/startup/data_file.h"
#include "app/core/startup/options.h"

namespace kestravo {

struct BankModels {
    BankListModel& list; // lstBank
    WaveParameterSets& waveSets;
    const SoundFontParameterTable& parameters; // read at the first activation
    AppState& state;                           // current bank file
    BankChanges& changes;                      // what the bank file does not hold yet
    const OptionBoxes& options;                // chkAutomaticOnChange, chkLoadSaveBanks
    const BankComboModel& bankCombo;           // cbBank
    StatusLine& status;
};

} // namespace kestravo
