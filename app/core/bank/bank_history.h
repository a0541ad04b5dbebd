#pragma once
// Undo and redo of the virtual bank: its entries (in list order, with the selection), their wave
// parameter sets and the bank file they belong to. Every operation on the bank ends with
// Checkpoint(), which keeps the state as a new step when it differs from the last one; so a step
// is one user command, whatever it changed. A step restores the bank as it was, and the bank counts
// as changed exactly when it differs from what was last loaded or saved.
#include "app/core/bank/bank_changes.h"
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/startup/app_state.h"

#include <functional>
#include <string>
#include <vector>

namespace kestravo {

class BankHistory {
public:
    BankHistory(BankListModel& list, WaveParameterSets& waveSets, AppState& state, BankChanges& changes);

    // Called after every change (and every save or load): records a step when the bank differs from
    // the last step; when the bank is unchanged (just saved or loaded), that step is the saved one.
    void Checkpoint();
    bool canUndo() const;
    bool canRedo() const;
    // False when there is nothing to undo / redo.
    bool Undo();
    bool Redo();
    // Forgets every step: the bank as it is now is the only one (a new start).
    void Reset();

    // After a step was recorded or restored (the window's caption shows the changed mark).
    std::function<void()> onChange;

private:
    struct Step {
        SortedListModel::Snapshot entries;
        WaveParameterSets waveSets;
        std::string bankFile;
        bool saved = false; // what its bank file holds (as last loaded or saved)
        bool SameBank(const Step& other) const {
            return entries.texts == other.entries.texts && waveSets == other.waveSets &&
                   bankFile == other.bankFile;
        }
    };
    Step Take() const;
    void MarkSavedIfUnchanged();
    void Show(int step);

    BankListModel& list_;
    WaveParameterSets& waveSets_;
    AppState& state_;
    BankChanges& changes_;
    std::vector<Step> steps_;
    int at_ = 0; // the step the bank shows
};

} // namespace kestravo
