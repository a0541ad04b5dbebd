#pragma once
// The filter box over lstInstr: only the rows whose text holds what is typed (without case) are
// shown; a row it hides is no longer selected, so that only what can be seen is added to the bank.
// A filter of the view: the browser's rows stay as they are.
#include "app/core/common/sorted_list_model.h"

#include <QObject>

class QLineEdit;
class QListView;

namespace kestravo::ui {

class InstrumentFilterView : public QObject {
public:
    InstrumentFilterView(QLineEdit* box, QListView* list, SortedListModel& rows);

private:
    void Apply();

    QLineEdit* box_;
    QListView* list_;
    SortedListModel& rows_;
};

} // namespace kestravo::ui
