// Tabs "&Bankmanager" and "&AWE32": the virtual bank list, the sound-file browser lists and the
// AWE32 bank information.
#include "main_controls.h"
#include "tab_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QListWidget>

namespace kestravo::ui {

void BuildBankTab(QWidget* page, MainControls& controls) {
    controls.frmBank = MakeTabFrame(page, "frmBank", "Virtual Bank", 120, 420, 6135, 2415);
    controls.lstBank = MakeControl<QListView>(controls.frmBank, "lstBank", 120, 300, 5895, 2010);
    controls.lstBank->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.lstBank->setEditTriggers(QAbstractItemView::NoEditTriggers);

    controls.frmSF = MakeTabFrame(page, "frmSF", "Soundfonts", 120, 2880, 6135, 2055);
    controls.lstDir = MakeControl<QListWidget>(controls.frmSF, "lstDir", 120, 300, 1875, 1605);
    controls.lstSbk = MakeControl<QListWidget>(controls.frmSF, "lstSbk", 2040, 300, 1455, 1620);
    controls.lstInstr = MakeControl<QListWidget>(controls.frmSF, "lstInstr", 3540, 300, 2475, 1620);
    controls.lstInstr->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.lstInstr->setSortingEnabled(true);
}

void BuildAweTab(QWidget* page, MainControls& controls) {
    auto* frame = MakeTabFrame(page, "frmAWE", "AWE32 Bank Information", 120, 420, 6135, 4515);
    controls.cbBank = MakeControl<QComboBox>(frame, "cbBank", 120, 360, 5895, 315);
    controls.lstAWE = MakeControl<QListWidget>(frame, "lstAWE", 120, 720, 5895, 3375);
    controls.lstAWE->setSortingEnabled(true);

    controls.panAWEInfo = MakeControl<QFrame>(frame, "panAWEInfo", 120, 4155, 5895, 255);
    controls.panAWEInfo->setFrameShape(QFrame::Panel);
    controls.panAWEInfo->setFrameShadow(QFrame::Sunken);
    controls.txtDRAM = MakeControl<QLabel>(controls.panAWEInfo, "txtDRAM", 90, 30, 5715, 195);
    controls.txtDRAM->setAlignment(Qt::AlignCenter);
}

} // namespace kestravo::ui
