#pragma once
// The "&AWE32" tab: the frame "AWE32 Bank Information" with cbBank, lstAWE and the DRAM panel, and the
// view that shows the bank panel's models in them.
#include "app/panels/awe32/awe32_panel.h"

#include <QObject>

class QComboBox;
class QLabel;
class QListView;

namespace kestravo::ui {

class FillBar;

struct Awe32Controls {
    QComboBox* cbBank = nullptr;
    QListView* lstAWE = nullptr;
    FillBar* panAWEInfo = nullptr;
    QLabel* txtDRAM = nullptr;
};

// Builds the tab's controls on `page`.
Awe32Controls BuildAwe32Page(QWidget* page);

// Mirrors cbBank, lstAWE and the DRAM line, and hands a bank choice and an instrument click to the panel.
class Awe32View : public QObject {
    Q_OBJECT
public:
    Awe32View(Awe32Panel& panel, BankComboModel& bankCombo, Awe32Model& model, const Awe32Controls& controls);
    ~Awe32View() override;

private:
    void ShowDram();

    Awe32Model& model_;
    Awe32Controls controls_;
};

} // namespace kestravo::ui
