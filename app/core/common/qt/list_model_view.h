#pragma once
// Shows a core list model (lstBank) in a Qt list view and keeps the two selections in step: what
// the user selects goes into the model, what the program selects shows in the view.
#include "app/core/common/sorted_list_model.h"

#include <QAbstractListModel>

class QListView;

namespace kestravo::ui {

class ListModelView : public QAbstractListModel, private SortedListModel::Observer {
    Q_OBJECT
public:
    ListModelView(SortedListModel& model, QListView* view);
    ~ListModelView() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Inserted(int index) override;
    void Replaced(int index) override;
    void Removed(int index) override;
    void Reset() override;
    void SelectionChanged() override;

    void ShowModelSelection();
    void TakeViewSelection();

    SortedListModel& model_;
    QListView* view_;
    bool syncing_ = false;
};

} // namespace kestravo::ui
