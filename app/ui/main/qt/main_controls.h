#pragma once
// The controls of the main window, by their design names. The window owns them (Qt parents);
// this struct only gives the other pieces of the window named access to them.
#include "app/panels/awe32/qt/awe32_tab.h"
#include "app/panels/fx/qt/fx_tab.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kestravo::ui {

struct MainControls {
    QFrame* pWin = nullptr;
    QTabWidget* mTab = nullptr;
    QFrame* Panel3D1 = nullptr;
    std::array<QLabel*, 2> panStatus{};

    // "&Bankmanager"
    QGroupBox* frmBank = nullptr;
    QListView* lstBank = nullptr;
    QGroupBox* frmSF = nullptr;
    QListWidget* lstDir = nullptr;
    QListWidget* lstSbk = nullptr;
    QListView* lstInstr = nullptr;
    QLineEdit* txtInstrFilter = nullptr; // the filter box over lstInstr
    QCheckBox* chkAudition = nullptr;    // beside it: play the current row on the keyboard

    Awe32Controls awe32; // "&AWE32"
    FxControls fx;       // "F&X"

    // "&Options"
    QCheckBox* chkAutomaticOnChange = nullptr;
    QCheckBox* chkAutomaticFX = nullptr;
    QCheckBox* chkLoadSaveBanks = nullptr;
    QCheckBox* chkDisplayUsed = nullptr;
    QCheckBox* chkKnownFX = nullptr;
    QCheckBox* chkDockVKbd = nullptr;
    QCheckBox* chkOnTop = nullptr;
    QCheckBox* chkKeepMidi = nullptr;
    std::array<QLineEdit*, 2> txtDefaultPath{};
    std::array<QPushButton*, 2> btChangePath{};
};

// Builds the visible layout inside `window` (the central widget of the main window).
MainControls BuildMainLayout(QWidget* window);

// The pages of mTab, each filling its part of `controls`.
void BuildBankTab(QWidget* page, MainControls& controls);
void BuildOptionsTab(QWidget* page, MainControls& controls);

} // namespace kestravo::ui
