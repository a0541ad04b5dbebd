#include "app/panels/awe32/qt/bank_combo_view.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kestravo::ui {

BankComboView::BankComboView(BankComboModel& model, QComboBox* combo, std::function<void(int bank)> chosen)
    : QObject(combo), model_(model), combo_(combo) {
    model_.setChangeHandler([this] { Show(); });
    connect(combo_, &QComboBox::activated, this, std::move(chosen));
    Show();
}

BankComboView::~BankComboView() {
    model_.setChangeHandler(nullptr);
}

void BankComboView::Show() {
    const QSignalBlocker quiet(combo_);
    if (combo_->count() != static_cast<int>(model_.lines().size())) {
        combo_->clear();
        for (const std::string& line : model_.lines())
            combo_->addItem(QString::fromStdString(line));
    } else {
        for (int i = 0; i < combo_->count(); ++i)
            combo_->setItemText(i, QString::fromStdString(model_.lines()[i]));
    }
    combo_->setCurrentIndex(model_.selectedBank());
}

} // namespace kestravo::ui
