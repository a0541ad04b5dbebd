/*
 * Builds one plan from the list's texts and the card's current memory figures, then shows it as a
 * summary, a table with one row per entry and a second table for the current row. Both change
 * signals go through ScheduleRefresh, which folds a burst of changes into one Refresh on a later
 * pass of the event loop. Refresh replaces plan_ before it touches the table, and ShowWaveModes
 * looks up plan_ by the table's current row, so row numbers and plan indexes must stay equal. The
 * catalog lives as long as the window, which lets later plans reuse file reads.
 */
#include "app/planning/memory_plan/qt/memory_plan_window.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/instrument_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kestravo::ui {

// There is no default case, so a compiler can warn when EntryFit gains a value; the empty text at
// the end covers a value outside the enum.
std::string FitText(EntryFit fit) {
    switch (fit) {
    case EntryFit::Fits:
        return "fits";
    case EntryFit::NoRoom:
        return "no room";
    case EntryFit::Unreadable:
        return "cannot be read";
    case EntryFit::NotReached:
        return "not reached";
    }
    return "";
}

std::string PlanSummary(const MemoryPlan& plan) {
    std::string text = "The bank needs " + KilobyteText(plan.bankWords) + " of sample memory; the card has " +
                       KilobyteText(plan.totalWords) + ", " + KilobyteText(plan.freeWords) + " free and " +
                       KilobyteText(plan.releasedWords) + " held by this bank's slots.";
    // With no entries there is nothing to judge, so the text ends with the memory figures and
    // gives no verdict.
    if (plan.entries.empty()) {
        return text;
    }
    if (plan.Completes()) {
        return text + " The upload fits.";
    }
    // firstRefused is a zero-based index, and it and all entries after it count as missing: with
    // 10 entries and firstRefused 3, 10 - 3 = 7 are missing and the text names entry 4. The cast
    // needs an index that is not negative, so this stays below the Completes() return.
    const size_t missing = plan.entries.size() - static_cast<size_t>(plan.firstRefused);
    return text + " The upload stops at entry " + std::to_string(plan.firstRefused + 1) + ": " +
           std::to_string(missing) + " of " + std::to_string(plan.entries.size()) + " entries will not be loaded.";
}

MemoryPlanWindow::MemoryPlanWindow(const TalmironApi& talmiron, SortedListModel& entries, BankComboModel& bankCombo,
                                   QWidget* parent)
    : QDialog(parent), talmiron_(talmiron), entries_(entries), bankCombo_(bankCombo), summary_(new QLabel(this)),
      table_(new QTableWidget(this)), waveTitle_(new QLabel(this)), waveModes_(new QTableWidget(this)) {
    setObjectName("frmMemoryPlan");
    setWindowTitle("Memory Planner");
    summary_->setObjectName("lblPlanSummary");
    summary_->setWordWrap(true);
    table_->setObjectName("grdMemoryPlan");
    table_->setColumnCount(5);
    table_->setHorizontalHeaderLabels({"Entry", "Needs", "Adds", "Used after", "Upload"});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(false);
    waveTitle_->setObjectName("lblWaveModes");
    waveModes_->setObjectName("grdWaveModes");
    waveModes_->setColumnCount(2);
    waveModes_->setHorizontalHeaderLabels({"Conversion mode", "Needs"});
    waveModes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    waveModes_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    waveModes_->verticalHeader()->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_, 3);
    layout->addWidget(waveTitle_);
    layout->addWidget(waveModes_, 2);
    resize(760, 560);
    // This signal can also fire inside Refresh, when the table shrinks or the current cell is set
    // again. ShowWaveModes copes because plan_ is already the new one and it checks the row
    // against the plan's size.
    connect(table_, &QTableWidget::currentCellChanged, this, [this] { ShowWaveModes(); });
    entriesListener_ = entries_.textsChanged().Add([this] { ScheduleRefresh(); });
    cardListener_ = bankCombo_.linesChanged().Add([this] { ScheduleRefresh(); });
    // The first fill comes last because it needs the columns set up above.
    Refresh();
}


void MemoryPlanWindow::ScheduleRefresh() {
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    // Passing this as the context object drops the call if the window is destroyed first. The flag
    // is cleared before Refresh, so a change that arrives during the refresh schedules another
    // one.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        Refresh();
    });
}

void MemoryPlanWindow::Refresh() {
    std::vector<std::string> texts;
    for (int i = 0; i < entries_.count(); ++i) {
        texts.push_back(entries_.text(i));
    }
    plan_ = PlanUpload(texts, CardMemory::FromDram(talmiron_.AWEQUERYDRAM()), catalog_);
    summary_->setText(QString::fromStdString(PlanSummary(plan_)));
    // Read before the row count changes, because shrinking the table can move or drop the current
    // cell.
    const int current = table_->currentRow();
    table_->setRowCount(static_cast<int>(plan_.entries.size()));
    for (size_t i = 0; i < plan_.entries.size(); ++i) {
        const PlannedEntry& entry = plan_.entries[i];
        const int row = static_cast<int>(i);
        // An unreadable entry leaves Needs and Adds blank. A readable one whose memory is unknown
        // shows "not known", and one that was not reached keeps its Needs but has a blank Adds.
        const bool known = entry.fit != EntryFit::Unreadable;
        const QStringList cells = {QString::fromStdString(entry.text),
                                   !known                ? QString()
                                   : entry.memoryKnown ? QString::fromStdString(KilobyteText(entry.ownWords))
                                                       : QString("not known"),
                                   entry.fit == EntryFit::NotReached || !known
                                       ? QString()
                                       : QString::fromStdString(KilobyteText(entry.addedWords)),
                                   QString::fromStdString(KilobyteText(entry.usedAfter)),
                                   QString::fromStdString(FitText(entry.fit))};
        for (int column = 0; column < cells.size(); ++column) {
            // The table takes ownership in setItem and deletes the item that was in the cell, so
            // repeated refreshes do not pile up items.
            auto* item = new QTableWidgetItem(cells[column]);
            if (entry.fit != EntryFit::Fits) {
                item->setForeground(QColor(0xb0, 0x00, 0x00));
            }
            table_->setItem(row, column, item);
        }
    }
    // The selection is kept by row number, not by text, and only while that row still exists.
    if (current >= 0 && current < table_->rowCount()) {
        table_->setCurrentCell(current, 0);
    }
    // Called directly because setting the same current cell emits no signal, although the entry or
    // its file may have changed.
    ShowWaveModes();
}

void MemoryPlanWindow::ShowWaveModes() {
    const int row = table_->currentRow();
    // Cleared first so that both early returns below leave an empty table.
    waveModes_->setRowCount(0);
    // Without a current cell the row is -1; that, or a row past the plan, gives an entry of empty
    // text instead of an index outside the vector.
    const BankEntry entry(row < 0 || row >= static_cast<int>(plan_.entries.size())
                              ? std::string()
                              : plan_.entries[static_cast<size_t>(row)].text);
    if (!entry.isWave()) {
        waveTitle_->setText("Select a WAV entry to see what each conversion mode takes.");
        return;
    }
    waveTitle_->setText(QString::fromStdString("What if " + entry.displayName() + " were converted with:"));
    const auto words = catalog_.WaveFile(entry.file());
    if (!words) {
        return;
    }
    for (int mode = 0; mode < kConversionModes; ++mode) {
        const auto& modeWords = words->byMode[static_cast<size_t>(mode)];
        if (!modeWords) {
            continue;
        }
        // Rows are appended because skipped modes leave no gap: if only modes 0 and 3 can convert,
        // they land in rows 0 and 1.
        const int at = waveModes_->rowCount();
        waveModes_->insertRow(at);
        std::string name = ConversionModeName(mode);
        if (mode == entry.number()) {
            name += " (its mode)";
        }
        waveModes_->setItem(at, 0, new QTableWidgetItem(QString::fromStdString(name)));
        waveModes_->setItem(at, 1, new QTableWidgetItem(QString::fromStdString(KilobyteText(*modeWords))));
    }
}

} // namespace kestravo::ui
