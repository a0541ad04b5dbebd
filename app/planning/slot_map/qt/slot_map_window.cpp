/*
 * Shows a SlotMap in a grid through a read-only model that borrows the map by raw pointer. Refresh
 * builds a new map from the list's texts, the card, the catalog and the upload record, gives it to
 * the model and then lets the old one go. Changes of the list or the card's bank list, and
 * activation of the window, reach it through ScheduleRefresh. A grid row is a position in
 * BankOrder(), not a bank number, so painting, headers and clicks all translate the row first.
 */
#include "app/planning/slot_map/qt/slot_map_window.h"

#include "app/core/bank/entry_text.h"
#include "app/planning/slot_map/talmiron_card_slots.h"
#include "app/planning/upload_record/upload_record.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kestravo::ui {

namespace {

QColor ColourOf(SlotSource source) {
    switch (source) {
    case SlotSource::Nothing:
        return QColor(Qt::white);
    case SlotSource::EmulationFont:
        return QColor(0xd8, 0xe4, 0xf0);
    case SlotSource::BankFile:
        return QColor(0xd8, 0xf0, 0xd8);
    case SlotSource::CardLoad:
        return QColor(0xe8, 0xe0, 0xc8);
    case SlotSource::EntryPending:
        return QColor(0xf8, 0xe8, 0xa0);
    case SlotSource::EntryUploaded:
        return QColor(0xf0, 0xb0, 0x60);
    }
    return QColor(Qt::white);
}

} // namespace

// Holds no data of its own: whoever calls Show must keep the map alive until the next Show. With a
// null map the grid keeps its size, but cells and headers are blank.
class SlotMapTableModel : public QAbstractTableModel {
public:
    explicit SlotMapTableModel(QObject* parent) : QAbstractTableModel(parent) {}
    void Show(const SlotMap* map) {
        // A full reset is needed because a row may stand for another bank in the new map; it makes
        // the view drop its old indexes and selection.
        beginResetModel();
        map_ = map;
        endResetModel();
    }
    // A valid parent means a cell, and cells of a flat table have no children, hence 0 here and in
    // columnCount.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kMapBanks; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kMapPrograms; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (map_ == nullptr || !index.isValid()) {
            return {};
        }
        const int bank = map_->BankOrder().at(static_cast<size_t>(index.row()));
        const SlotCell& cell = map_->Cell(bank, index.column());
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(CellText(cell));
        case Qt::ToolTipRole:
            return QString::fromStdString(CellDescription(cell, bank, index.column()));
        case Qt::BackgroundRole:
            // Drift takes the place of the source's colour, so a drifted slot looks the same
            // whatever its source; CellText still tells them apart.
            return cell.drift == SlotDrift::None ? ColourOf(cell.source) : QColor(0xf0, 0x80, 0x80);
        case Qt::ForegroundRole:
            return cell.hides.empty() ? QColor(Qt::black) : QColor(0xb0, 0x00, 0x00);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || map_ == nullptr) {
            return {};
        }
        if (orientation == Qt::Vertical) {
            return QString::fromStdString(ThreeDigits(map_->BankOrder().at(static_cast<size_t>(section))));
        }
        return QString::number(section);
    }

private:
    const SlotMap* map_ = nullptr;
};

SlotMapWindow::SlotMapWindow(SlotMapContext context, QWidget* parent)
    : QDialog(parent), c_(std::move(context)), model_(new SlotMapTableModel(this)), grid_(new QTableView(this)),
      summary_(new QLabel(this)) {
    setObjectName("frmSlotMap");
    setWindowTitle("Slot Map");
    auto* legend = new QLabel(
        "F the emulation's font   B the bank file   C held by the card alone   E an entry, not uploaded   "
        "E+ an uploaded entry   ! hides another source\n"
        "~ its file changed since the upload   # another program changed the slot   ? the card lost the "
        "upload",
        this);
    legend->setObjectName("lblSlotMapLegend");
    summary_->setObjectName("lblSlotMapSummary");
    grid_->setObjectName("grdSlotMap");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setDefaultSectionSize(40); // room for "E+!~"
    grid_->horizontalHeader()->setMinimumSectionSize(10);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QFont small = grid_->font();
    // A font sized in pixels reports -1 here and is left alone. A 10 point font becomes 8.5.
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * 0.85);
        grid_->setFont(small);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(legend);
    layout->addWidget(grid_, 1);
    layout->addWidget(summary_);
    resize(900, 560);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) { Clicked(index.row(), index.column()); });
    entriesListener_ = c_.entries.textsChanged().Add([this] { ScheduleRefresh(); });
    cardListener_ = c_.bankCombo.linesChanged().Add([this] { ScheduleRefresh(); });
    // map_ is null until this first Refresh, and map(), BankAt and Clicked dereference it without
    // a check, so the constructor must not end without it.
    Refresh();
}

// Members such as map_ are destroyed before the QDialog base deletes its child widgets, so the
// model must drop its pointer here, while the map still exists.
SlotMapWindow::~SlotMapWindow() {
    model_->Show(nullptr);
}

void SlotMapWindow::changeEvent(QEvent* event) {
    // Files change and other programs use the card while the user is elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The event comes both when the window gains and when it loses activation; the
        // isActiveWindow test keeps only the gain.
        ScheduleRefresh();
    }
    QDialog::changeEvent(event);
}

void SlotMapWindow::ScheduleRefresh() {
    // A walk changes many texts at once: the map is built once the program is idle again.
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    // The flag is cleared before Refresh runs, so a later change can schedule the next one, and
    // the context object cancels the call if the window is gone.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        Refresh();
    });
}

void SlotMapWindow::Refresh() {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(c_.entries.count()));
    for (int i = 0; i < c_.entries.count(); ++i) {
        texts.push_back(c_.entries.text(i));
    }
    TalmironCardSlots card(c_.talmiron);
    // The record is read from its file at each refresh, so an upload made since the last one is
    // taken into account.
    const UploadRecord record = UploadRecord::Read(UploadRecordFile());
    auto map = std::make_unique<SlotMap>(SlotMap::Build(card, texts, catalog_, &record));
    // The order matters: the model gets the new map before the assignment below frees the old one.
    // The other way round, the model would for a moment point to freed memory.
    model_->Show(map.get());
    map_ = std::move(map);
    QString summary = QString("%1 of 128 banks hold something; %2 entries in the virtual bank.")
                          .arg(map_->usedBanks())
                          .arg(texts.size());
    // The record vouches for nothing once the card's memory moved behind it.
    if (!record.bySlot().empty() && record.cardMemory != c_.talmiron.AWEQUERYDRAM()) {
        summary += " The card changed since the last upload: the next upload sends every entry.";
    }
    summary_->setText(summary);
}

int SlotMapWindow::BankAt(int row) const {
    return map_->BankOrder().at(static_cast<size_t>(row));
}

void SlotMapWindow::Clicked(int row, int column) {
    const int bank = BankAt(row);
    const SlotCell& cell = map_->Cell(bank, column);
    // cell.entry dates from the last build, and the list may have become shorter while a refresh
    // is still pending, hence the check against the present count. When no entry can be chosen,
    // the click plays the slot instead.
    if (cell.entry >= 0 && cell.entry < c_.entries.count() && c_.chooseEntry) {
        c_.chooseEntry(cell.entry);
    } else if (c_.playSlot) {
        c_.playSlot(column, bank);
    }
}

} // namespace kestravo::ui
