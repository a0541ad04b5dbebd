// Tab "F&X": the default effect types and the FX Factory. Their contents are filled by the
// effects panel.
#include "main_controls.h"
#include "tab_layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kestravo::ui {

void BuildFxTab(QWidget* page, MainControls& controls) {
    auto* types = MakeTabFrame(page, "frmDefaultFX", "Default FX", 120, 420, 6135, 915);
    controls.cbReverb = MakeControl<QComboBox>(types, "cbReverb", 780, 360, 2115, 315);
    controls.cbChorus = MakeControl<QComboBox>(types, "cbChorus", 3840, 360, 2115, 315);
    MakeLabel(types, "&Reverb:", 120, 420, controls.cbReverb);
    MakeLabel(types, "&Chorus:", 3240, 420, controls.cbChorus);

    auto* factory = MakeTabFrame(page, "frmFXFactory", "FX Factory", 120, 1440, 6135, 3495);
    controls.cbFX = MakeControl<QComboBox>(factory, "cbFX", 120, 300, 2295, 315);
    controls.lstFX = MakeControl<QListWidget>(factory, "lstFX", 120, 720, 2295, 2595);
    controls.cFXName = MakeControl<QLineEdit>(factory, "cFXName", 3660, 300, 2295, 285);
    controls.cbFXParam = MakeControl<QComboBox>(factory, "cbFXParam", 3660, 720, 2295, 315);
    controls.cParValue = MakeControl<QLineEdit>(factory, "cParValue", 3660, 1140, 1515, 285);
    MakeLabel(factory, "Name:", 2700, 345);
    MakeLabel(factory, "Parameter:", 2700, 765);
    MakeLabel(factory, "Value:", 2700, 1185);
    controls.cParBits = new QLabel("Bits", factory);
    controls.cParBits->setObjectName("cParBits");
    PlaceAtTwips(controls.cParBits, 5280, 1200);

    auto* info = MakeFrame(factory, "frmFXInfo", "Parameter Information", 2700, 1560, 3255, 1275);
    controls.cFxInfo = MakeControl<QLabel>(info, "cFxInfo", 120, 300, 3015, 855);
    controls.cFxInfo->setText("Info-text");
    controls.cFxInfo->setWordWrap(true);
    controls.cFxInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    controls.btDefaultFX = MakeControl<QPushButton>(factory, "btDefaultFX", 4440, 2940, 1515, 315);
    controls.btDefaultFX->setText("Default FX");
}

} // namespace kestravo::ui
