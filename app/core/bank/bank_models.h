#pragma once
// The models the bank operations work on; the main window's model owns them.
#include "app_state.h"
#include "bank_changes.h"
#include "bank_combo_model.h"
#include "data_file.h"
#include "options.h"
#include "sorted_list_model.h"
#include "status_line.h"
#include "wave_parameter_sets.h"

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
