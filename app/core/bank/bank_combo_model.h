#pragma once
// cbBank: one line per synthesizer bank 0 to 127; the selected position is the current bank.
#include "app/core/common/change_listeners.h"

#include <functional>
#include <string>
#include <vector>

namespace kestravo {

class BankComboModel {
public:
    using ChangeHandler = std::function<void()>;

    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines);
    // -1 while the list is empty.
    int selectedBank() const { return selected_; }
    // A position outside the lines is ignored.
    void select(int bank);
    // Called after the lines or the selection changed (the view re-reads the model).
    void setChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }
    // Told after the lines were built again (every change of the card the program makes ends so).
    ChangeListeners& linesChanged() { return linesChanged_; }

private:
    std::vector<std::string> lines_;
    int selected_ = -1;
    ChangeHandler onChange_;
    ChangeListeners linesChanged_;
};

} // namespace kestravo
