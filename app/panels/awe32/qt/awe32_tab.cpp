#include "app/panels/awe32/qt/awe32_tab.h"

#include "app/core/common/qt/list_model_view.h"
#include "app/core/common/qt/tab_layout.h"
#include "app/panels/awe32/qt/bank_combo_view.h"
#include "app/panels/awe32/qt/fill_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>

namespace kestravo::ui {

namespace {

constexpr int kInstrumentColumns = 3;

// lstAWE shows its lines in three columns, filled from top to bottom.
void ShowInColumns(QListView* list) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    const int column = (list->width() - 2 * list->frameWidth()) / kInstrumentColumns;
    list->setGridSize(QSize(column, list->fontMetrics().height() + 2));
    list->setTextElideMode(Qt::ElideRight);
}

} // namespace

Awe32Controls BuildAwe32Page(QWidget* page) {
    Awe32Controls controls;
    auto* frame = MakeTabFrame(page, "frmAWE", "AWE32 Bank Information", 120, 420, 6135, 4515);
    controls.cbBank = MakeControl<QComboBox>(frame, "cbBank", 120, 360, 5895, 315);
    controls.lstAWE = MakeControl<QListView>(frame, "lstAWE", 120, 720, 5895, 3375);
    controls.lstAWE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    controls.lstAWE->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowInColumns(controls.lstAWE);

    controls.panAWEInfo = new FillBar(frame);
    controls.panAWEInfo->setObjectName("panAWEInfo");
    PlaceTwips(controls.panAWEInfo, 120, 4155, 5895, 255);
    controls.txtDRAM = MakeControl<QLabel>(controls.panAWEInfo, "txtDRAM", 90, 30, 5715, 195);
    controls.txtDRAM->setAlignment(Qt::AlignCenter);
    return controls;
}

Awe32View::Awe32View(Awe32Panel& panel, BankComboModel& bankCombo, Awe32Model& model,
                     const Awe32Controls& controls)
    : QObject(controls.lstAWE), model_(model), controls_(controls) {
    new BankComboView(bankCombo, controls.cbBank, [&panel](int bank) { panel.ChooseBank(bank); });
    new ListModelView(model.instruments, controls.lstAWE);
    connect(controls.lstAWE, &QListView::clicked, this,
            [&panel](const QModelIndex& index) { panel.SelectInstrument(index.row()); });
    model_.onDramChange = [this] { ShowDram(); };
    ShowDram();
}

Awe32View::~Awe32View() {
    model_.onDramChange = nullptr;
}

void Awe32View::ShowDram() {
    controls_.txtDRAM->setText(QString::fromStdString(model_.dramText));
    controls_.panAWEInfo->setPercent(model_.dramUsedPercent);
}

} // namespace kestravo::ui
