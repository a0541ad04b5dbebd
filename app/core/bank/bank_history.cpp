#include "app/core/bank/bank_history.h"

#include "app/core/bank/bank_peers.h"

namespace kestravo {

namespace {
// Enough for a long session; the oldest steps go first.
constexpr size_t kMostSteps = 200;
} // namespace

void RecordStep(const BankPeers& peers) {
    if (peers.history != nullptr) {
        peers.history->Checkpoint();
    }
}

BankHistory::BankHistory(BankListModel& list, WaveParameterSets& waveSets, AppState& state,
                         BankChanges& changes)
    : list_(list), waveSets_(waveSets), state_(state), changes_(changes) {
    Reset();
}

BankHistory::Step BankHistory::Take() const {
    return {list_.Save(), waveSets_, state_.currentBankFile};
}

void BankHistory::Reset() {
    steps_.assign(1, Take());
    at_ = 0;
    MarkSavedIfUnchanged();
}

void BankHistory::MarkSavedIfUnchanged() {
    if (changes_.changed()) {
        return;
    }
    // What the file holds now: no other step of that file does any more.
    for (Step& step : steps_) {
        if (step.bankFile == steps_[at_].bankFile) {
            step.saved = false;
        }
    }
    steps_[at_].saved = true;
}

void BankHistory::Checkpoint() {
    Step now = Take();
    const std::string oldFile = steps_[at_].bankFile;
    if (!changes_.changed() && now.bankFile != oldFile && now.entries.texts == steps_[at_].entries.texts &&
        now.waveSets == steps_[at_].waveSets) {
        // Saved under another name: the steps of this bank belong to the new file from now on.
        for (Step& step : steps_) {
            if (step.bankFile == oldFile) {
                step.bankFile = now.bankFile;
            }
        }
    }
    if (now.SameBank(steps_[at_])) {
        steps_[at_].entries = now.entries; // the selection of the moment
    } else {
        steps_.resize(at_ + 1); // what was undone cannot be redone after a new change
        steps_.push_back(std::move(now));
        ++at_;
        if (steps_.size() > kMostSteps) {
            steps_.erase(steps_.begin());
            --at_;
        }
    }
    MarkSavedIfUnchanged();
    if (onChange) {
        onChange();
    }
}

bool BankHistory::canUndo() const {
    return at_ > 0;
}

bool BankHistory::canRedo() const {
    return at_ + 1 < static_cast<int>(steps_.size());
}

bool BankHistory::Undo() {
    Checkpoint(); // a change not yet recorded (a dialog's) is a step of its own
    if (!canUndo()) {
        return false;
    }
    Show(at_ - 1);
    return true;
}

bool BankHistory::Redo() {
    Checkpoint();
    if (!canRedo()) {
        return false;
    }
    Show(at_ + 1);
    return true;
}

void BankHistory::Show(int step) {
    at_ = step;
    const Step& shown = steps_[at_];
    list_.Restore(shown.entries);
    waveSets_ = shown.waveSets;
    state_.currentBankFile = shown.bankFile;
    changes_.Set(!shown.saved);
    if (onChange) {
        onChange();
    }
}

} // namespace kestravo
