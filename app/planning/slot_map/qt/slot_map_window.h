#pragma once
// The slot map's window: the 128 x 128 grid (banks as rows, bank 0 and the used banks first, the
// programs as columns), a legend, and the description of a slot on hover. A click on a slot
// selects its entry in lstBank, or plays the slot on the keyboard where no entry is there. It is
// built again after every change of the virtual bank's texts and of the card's bank list, and when
// it becomes the active window; the upload record marks the slots that drifted from their upload.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/talmiron_api.h"
#include "app/planning/memory_plan/sample_catalog.h"
#include "app/planning/slot_map/slot_map.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QTableView;

namespace kestravo::ui {

class SlotMapTableModel;

struct SlotMapContext {
    const TalmironApi& talmiron;
    SortedListModel& entries;   // lstBank
    BankComboModel& bankCombo;  // rebuilt after every change of the card
    std::function<void(int entry)> chooseEntry;
    std::function<void(int program, int bank)> playSlot;
};

class SlotMapWindow : public QDialog {
public:
    SlotMapWindow(SlotMapContext context, QWidget* parent);
    // The grid lets go of the map first: the dialog's own end still asks the model for headers.
    ~SlotMapWindow() override;

    // Asks the card again and redraws.
    void Refresh();
    const SlotMap& map() const { return *map_; }
    QTableView* grid() const { return grid_; }
    // The slot of a grid position.
    int BankAt(int row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ScheduleRefresh();
    void Clicked(int row, int column);

    SlotMapContext c_;
    SampleCatalog catalog_;
    std::unique_ptr<SlotMap> map_;
    SlotMapTableModel* model_;
    QTableView* grid_;
    QLabel* summary_;
    ChangeListeners::Subscription entriesListener_;
    ChangeListeners::Subscription cardListener_;
    bool refreshPending_ = false;
};

} // namespace kestravo::ui
