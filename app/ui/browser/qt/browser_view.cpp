/*
 * Shows the browser's folder rows, files and instrument rows in three lists and passes clicks back
 * to it. The browser holds the state: a click calls the browser, which answers through FolderShown
 * or FileChosen, and these bring the lists in line. While they do so showing_ is set, so that the
 * lists' own signals do not reach the browser as new choices.
 */
#include "app/ui/browser/qt/browser_view.h"

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace kestravo::ui {

namespace {

constexpr int kLevelRole = Qt::UserRole;
constexpr int kIndentPerLevel = 8; // pixels

// lstDir draws each folder row indented by its level, icon and name together.
class FolderRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves: a row of level 2 starts 16 pixels further right and keeps its
        // right edge.
        indented.rect.adjust(index.data(kLevelRole).toInt() * kIndentPerLevel, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

QIcon FolderIcon(const FolderRow& row) {
    QStyle* style = QApplication::style();
    // Level 0 is the drive's root row; the rows below it are folders, open along the path to the
    // current one.
    if (row.level == 0)
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    return style->standardIcon(row.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
}

} // namespace

BrowserView::BrowserView(SoundFileBrowser& browser, UserPrompts& prompts, QListWidget* lstDir,
                         QListWidget* lstSbk, QListView* lstInstr)
    : QObject(lstDir), browser_(browser), prompts_(prompts), lstDir_(lstDir), lstSbk_(lstSbk),
      instruments_(new ListModelView(browser.instrumentRows(), lstInstr)) {
    lstDir_->setItemDelegate(new FolderRowDelegate(lstDir_));
    browser_.setObserver(this);
    // Queued: the rows are rebuilt, and the double-clicked item with them, after the click is done.
    connect(lstDir_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is read now, while the item still exists; OpenFolderRow checks it again
        // when the queued call runs.
        QMetaObject::invokeMethod(
            this, [this, row = lstDir_->row(item)] { OpenFolderRow(row); }, Qt::QueuedConnection);
    });
    connect(lstSbk_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Filling or clearing the list and setting its row can raise this signal as well; without
        // the test the browser would be asked to load a file nobody chose.
        if (!showing_)
            browser_.ChooseFile(row);
    });
    // A folder shown before the observer was set gave no notice here, so the lists are filled once
    // by hand.
    FolderShown();
}

BrowserView::~BrowserView() {
    // The browser keeps a plain pointer to this view, so it must still exist here and forget the
    // view.
    browser_.setObserver(nullptr);
}

void BrowserView::FolderShown() {
    showing_ = true;
    lstDir_->clear();
    for (const FolderRow& row : browser_.folderRows()) {
        auto* item = new QListWidgetItem(FolderIcon(row), QString::fromStdString(row.name), lstDir_);
        item->setData(kLevelRole, row.level);
    }
    lstDir_->setCurrentRow(browser_.currentFolderRow());
    lstSbk_->clear();
    for (const std::string& file : browser_.files())
        lstSbk_->addItem(QString::fromStdString(file));
    showing_ = false;
}

void BrowserView::FileChosen() {
    showing_ = true;
    lstSbk_->setCurrentRow(browser_.currentFileIndex());
    showing_ = false;
}

void BrowserView::OpenFolderRow(int row) {
    if (row < 0 || row >= static_cast<int>(browser_.folderRows().size()))
        return;
    // Copied, because a successful change replaces the rows, and the message needs the path
    // afterwards.
    const std::string path = browser_.folderRows()[row].path;
    const FolderChange change = browser_.OpenFolderRow(row);
    if (change != FolderChange::Shown)
        prompts_.ShowMessage(FolderChangeMessage(change, path));
}

} // namespace kestravo::ui
