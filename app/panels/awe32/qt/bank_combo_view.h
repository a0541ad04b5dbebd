#pragma once
// Shows the cbBank model in the drop-down list and hands the user's choice to `chosen`.
#include "app/core/bank/bank_combo_model.h"

#include <QObject>
#include <functional>

class QComboBox;

namespace kestravo::ui {

class BankComboView : public QObject {
    Q_OBJECT
public:
    BankComboView(BankComboModel& model, QComboBox* combo, std::function<void(int bank)> chosen);
    ~BankComboView() override;

private:
    void Show();

    BankComboModel& model_;
    QComboBox* combo_;
};

} // namespace kestravo::ui
