#pragma once
// Shows the core's cbBank model in the drop-down list and hands the user's choice back to it.
#include "bank_combo_model.h"

#include <QObject>

class QComboBox;

namespace kestravo::ui {

class BankComboView : public QObject {
    Q_OBJECT
public:
    BankComboView(BankComboModel& model, QComboBox* combo);
    ~BankComboView() override;

private:
    void Show();

    BankComboModel& model_;
    QComboBox* combo_;
};

} // namespace kestravo::ui
