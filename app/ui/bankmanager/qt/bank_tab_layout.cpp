// Tab "&Bankmanager": the virtual bank list and the sound-file browser lists.
#include "app/core/common/qt/tab_layout.h"
#include "app/ui/main/qt/main_controls.h"

#include <QCheckBox>
#include <QLineEdit>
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
    // Sorted by text: the browser's instrument rows keep that order.
    // The filter box takes the top of lstInstr's place.
    controls.txtInstrFilter = MakeControl<QLineEdit>(controls.frmSF, "txtInstrFilter", 3540, 300, 1635, 285);
    controls.txtInstrFilter->setPlaceholderText("Filter");
    controls.txtInstrFilter->setClearButtonEnabled(true);
    controls.chkAudition = MakeControl<QCheckBox>(controls.frmSF, "chkAudition", 5220, 300, 795, 285);
    controls.chkAudition->setText("Audition");
    controls.chkAudition->setToolTip("Play the current instrument on the Virtual Keyboard before it is added (Space)");
    // Its caption is never cut: it takes the width it needs at the right end, the filter box the rest.
    QRect audition = controls.chkAudition->geometry();
    const int right = audition.right();
    audition.setWidth(controls.chkAudition->sizeHint().width());
    audition.moveRight(right);
    controls.chkAudition->setGeometry(audition);
    QRect filter = controls.txtInstrFilter->geometry();
    filter.setRight(audition.left() - 4);
    controls.txtInstrFilter->setGeometry(filter);
    controls.lstInstr = MakeControl<QListView>(controls.frmSF, "lstInstr", 3540, 600, 2475, 1320);
    controls.lstInstr->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.lstInstr->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace kestravo::ui
