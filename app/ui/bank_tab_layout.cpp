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

namespace {

template <typename List>
List* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* list = new List(parent);
    list->setObjectName(name);
    PlaceTwips(list, left, top, width, height);
    return list;
}

} // namespace

void BuildBankTab(QWidget* page, MainControls& controls)
{
    controls.frmBank = MakeTabFrame(page, "frmBank", "Virtual Bank", 120, 420, 6135, 2415);
    controls.lstBank = MakeList<QListView>(controls.frmBank, "lstBank", 120, 300, 5895, 2010);
    controls.lstBank->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.lstBank->setEditTriggers(QAbstractItemView::NoEditTriggers);

    controls.frmSF = MakeTabFrame(page, "frmSF", "Soundfonts", 120, 2880, 6135, 2055);
    controls.lstDir = MakeList<QListWidget>(controls.frmSF, "lstDir", 120, 300, 1875, 1605);
    controls.lstSbk = MakeList<QListWidget>(controls.frmSF, "lstSbk", 2040, 300, 1455, 1620);
    controls.lstInstr = MakeList<QListWidget>(controls.frmSF, "lstInstr", 3540, 300, 2475, 1620);
    controls.lstInstr->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.lstInstr->setSortingEnabled(true);
}

void BuildAweTab(QWidget* page, MainControls& controls)
{
    auto* frame = MakeTabFrame(page, "frmAWE", "AWE32 Bank Information", 120, 420, 6135, 4515);
    controls.cbBank = new QComboBox(frame);
    controls.cbBank->setObjectName("cbBank");
    PlaceTwips(controls.cbBank, 120, 360, 5895, 315);
    controls.lstAWE = MakeList<QListWidget>(frame, "lstAWE", 120, 720, 5895, 3375);
    controls.lstAWE->setSortingEnabled(true);

    controls.panAWEInfo = new QFrame(frame);
    controls.panAWEInfo->setObjectName("panAWEInfo");
    controls.panAWEInfo->setFrameShape(QFrame::Panel);
    controls.panAWEInfo->setFrameShadow(QFrame::Sunken);
    PlaceTwips(controls.panAWEInfo, 120, 4155, 5895, 255);
    controls.txtDRAM = new QLabel(controls.panAWEInfo);
    controls.txtDRAM->setObjectName("txtDRAM");
    controls.txtDRAM->setAlignment(Qt::AlignCenter);
    PlaceTwips(controls.txtDRAM, 90, 30, 5715, 195);
}

} // namespace kestravo::ui
