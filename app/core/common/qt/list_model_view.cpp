#include "app/core/common/qt/list_model_view.h"

#include <QItemSelectionModel>
#include <QListView>
#include <utility>

namespace kestravo::ui {

ListModelView::ListModelView(SortedListModel& model, QListView* view)
    : QAbstractListModel(view), model_(model), view_(view) {
    model_.setObserver(this);
    view_->setModel(this);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListModelView::TakeViewSelection);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ListModelView::TakeViewSelection);
}

ListModelView::~ListModelView() {
    model_.setObserver(nullptr);
}

int ListModelView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : model_.count();
}

QVariant ListModelView::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= model_.count())
        return {};
    return QString::fromStdString(model_.text(index.row()));
}

// While rows come and go, the view moves its own selection and current row; the model's stay the
// ones that count and are shown again afterwards.
void ListModelView::Inserted(int index) {
    const bool wasSyncing = std::exchange(syncing_, true);
    beginInsertRows({}, index, index);
    endInsertRows();
    syncing_ = wasSyncing;
    ShowModelSelection();
}

void ListModelView::Replaced(int index) {
    emit dataChanged(this->index(index), this->index(index));
}

void ListModelView::Removed(int index) {
    const bool wasSyncing = std::exchange(syncing_, true);
    beginRemoveRows({}, index, index);
    endRemoveRows();
    syncing_ = wasSyncing;
    ShowModelSelection();
}

void ListModelView::Reset() {
    const bool wasSyncing = std::exchange(syncing_, true);
    beginResetModel();
    endResetModel();
    syncing_ = wasSyncing;
}

void ListModelView::SelectionChanged() {
    ShowModelSelection();
}

void ListModelView::ShowModelSelection() {
    if (syncing_)
        return;
    syncing_ = true;
    QItemSelection selection;
    for (int row : model_.selectedIndexes())
        selection.select(index(row), index(row));
    auto* selectionModel = view_->selectionModel();
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    const int current = model_.currentIndex();
    selectionModel->setCurrentIndex(current >= 0 ? index(current) : QModelIndex(),
                                    QItemSelectionModel::NoUpdate);
    // A line the program made current is brought into view, as a list box does.
    if (current >= 0)
        view_->scrollTo(index(current));
    syncing_ = false;
}

void ListModelView::TakeViewSelection() {
    if (syncing_)
        return;
    syncing_ = true;
    auto* selectionModel = view_->selectionModel();
    for (int row = 0; row < model_.count(); ++row)
        model_.setSelected(row, selectionModel->isSelected(index(row)));
    const QModelIndex current = selectionModel->currentIndex();
    model_.setCurrentIndex(current.isValid() ? current.row() : -1);
    syncing_ = false;
}

} // namespace kestravo::ui
