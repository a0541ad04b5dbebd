#pragma once
// The controls of the main window, by their design names. The window owns them (Qt parents);
// this struct only gives the other pieces of the window named access to them.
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
    QListWidget* lstInstr = nullptr;

    // "&AWE32"
    QComboBox* cbBank = nullptr;
    QListWidget* lstAWE = nullptr;
    QFrame* panAWEInfo = nullptr;
    QLabel* txtDRAM = nullptr;

    // "F&X"
    QComboBox* cbReverb = nullptr;
    QComboBox* cbChorus = nullptr;
    QComboBox* cbFX = nullptr;
    QListWidget* lstFX = nullptr;
    QLineEdit* cFXName = nullptr;
    QComboBox* cbFXParam = nullptr;
    QLineEdit* cParValue = nullptr;
    QLabel* cParBits = nullptr;
    QLabel* cFxInfo = nullptr;
    QPushButton* btDefaultFX = nullptr;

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
void BuildAweTab(QWidget* page, MainControls& controls);
void BuildFxTab(QWidget* page, MainControls& controls);
void BuildOptionsTab(QWidget* page, MainControls& controls);

} // namespace kestravo::ui
