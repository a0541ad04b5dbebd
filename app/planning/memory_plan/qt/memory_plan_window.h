#pragma once
// The memory planner's window: what an upload of the whole virtual bank needs of the card's sample
// memory, entry by entry in upload order, the total against what the card has, the entries that
// will not be loaded, and for the current WAV entry what each conversion mode would take. It is
// planned again after every change of the virtual bank's texts and of the card's bank list.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/talmiron_api.h"
#include "app/planning/memory_plan/memory_plan.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace kestravo::ui {

class MemoryPlanWindow : public QDialog {
public:
    MemoryPlanWindow(const TalmironApi& talmiron, SortedListModel& entries, BankComboModel& bankCombo, QWidget* parent);

    void Refresh();
    const MemoryPlan& plan() const { return plan_; }
    QTableWidget* entriesTable() const { return table_; }
    QTableWidget* waveModesTable() const { return waveModes_; }
    QLabel* summary() const { return summary_; }

private:
    void ScheduleRefresh();
    void ShowWaveModes();

    const TalmironApi& talmiron_;
    SortedListModel& entries_;
    BankComboModel& bankCombo_;
    SampleCatalog catalog_;
    MemoryPlan plan_;
    QLabel* summary_;
    QTableWidget* table_;
    QLabel* waveTitle_;
    QTableWidget* waveModes_;
    ChangeListeners::Subscription entriesListener_;
    ChangeListeners::Subscription cardListener_;
    bool refreshPending_ = false;
};

// The texts of a plan's entry for the table: its fit ("fits", "no room", "cannot be read", "not reached").
std::string FitText(EntryFit fit);
// The summary line above the table.
std::string PlanSummary(const MemoryPlan& plan);

} // namespace kestravo::ui
