/*
 * Hides the list rows that lack the typed text and deselects them. Apply goes over all rows afresh
 * whenever the text, the rows or the selection change.
 */
#include "app/ui/browser/qt/instrument_filter_view.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

namespace kestravo::ui {

InstrumentFilterView::InstrumentFilterView(QLineEdit* box, QListView* list, SortedListModel& rows)
    : QObject(box), box_(box), list_(list), rows_(rows) {
    connect(box, &QLineEdit::textChanged, this, &InstrumentFilterView::Apply);
    // A new file's rows are filtered as soon as the view has them.
    QAbstractItemModel* model = list->model();
    // These signals belong to the model the list has now, so it must be set before this view is
    // made.
    connect(model, &QAbstractItemModel::modelReset, this, &InstrumentFilterView::Apply);
    connect(model, &QAbstractItemModel::rowsInserted, this, &InstrumentFilterView::Apply);
    connect(model, &QAbstractItemModel::dataChanged, this, &InstrumentFilterView::Apply);
    // "Select all" (Ctrl+I) selects the rows that can be seen.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &InstrumentFilterView::Apply);
}

void InstrumentFilterView::Apply() {
    // Blanks at the ends do not count: a box holding only blanks hides nothing.
    const QString filter = box_->text().trimmed();
    for (int row = 0; row < rows_.count(); ++row) {
        const bool hidden =
            !filter.isEmpty() && !QString::fromStdString(rows_.text(row)).contains(filter, Qt::CaseInsensitive);
        list_->setRowHidden(row, hidden);
        // Only rows still selected are touched, so an Apply set off by this deselection finds less
        // to do and the chain ends.
        if (hidden && rows_.selected(row))
            rows_.setSelected(row, false);
    }
}

} // namespace kestravo::ui
