#include "app/core/bank/bank_combo_model.h"

namespace kestravo {

void BankComboModel::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (selected_ >= static_cast<int>(lines_.size())) {
        selected_ = lines_.empty() ? -1 : 0;
    }
    if (onChange_) {
        onChange_();
    }
    linesChanged_.Notify();
}

void BankComboModel::select(int bank) {
    if (bank < 0 || bank >= static_cast<int>(lines_.size()) || bank == selected_) {
        return;
    }
    selected_ = bank;
    if (onChange_) {
        onChange_();
    }
}

} // namespace kestravo
