#include "app/ui/dialogs/qt/reference_search_window.h"

#include "app/core/common/qt/twips.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <thread>

namespace kestravo::ui {

namespace {

// A fixed dialog frame without control menu, minimise or maximise box.
constexpr Qt::WindowFlags kSearchFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
// How often the window shows the folder the worker is in: often enough to follow it, rarely enough
// that painting never slows the search.
constexpr int kShowFolderMs = 40;

// The panels end where the design ends them; they start after the wider of the two labels when the
// labels' texts need more room than the design gives them.
constexpr int kPanelLeft = 1680, kPanelRight = 1680 + 3495, kPanelHeight = 315;
constexpr int kLabelGap = 6; // pixels

QLabel* MakePanel(QWidget* parent, const char* name, int top) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setIndent(3);
    PlaceTwips(panel, kPanelLeft, top, kPanelRight - kPanelLeft, kPanelHeight);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    PlaceAtTwips(label, left, top);
    return label;
}

void KeepClearOf(QLabel* panel, const QLabel* label) {
    const int left = std::max(panel->x(), label->geometry().right() + kLabelGap);
    panel->setGeometry(left, panel->y(), Pixels(kPanelRight) - left, panel->height());
}

class ReferenceSearchDialog : public QDialog {
public:
    ReferenceSearchDialog(QWidget* mainWindow, const std::string& name) : QDialog(mainWindow, kSearchFlags) {
        setObjectName("frmUpdateRef");
        setWindowTitle("Update reference to SBK-file");
        // The designed 5325 x 1065 twips and a row for the Cancel button below the two panels.
        setFixedSize(Pixels(5325), Pixels(1485));
        const QLabel* nameLabel = MakeLabel(this, "Label1", "Searching SBK-File:", 120, 300);
        fileName_ = MakePanel(this, "cFileName", 240);
        fileName_->setText(QString::fromStdString(name));
        const QLabel* folderLabel = MakeLabel(this, "Label2", "Current Directory:", 120, 660);
        currentDir_ = MakePanel(this, "cCurrDir", 600);
        for (QLabel* panel : {fileName_, currentDir_})
            for (const QLabel* label : {nameLabel, folderLabel})
                KeepClearOf(panel, label);
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("btCancel");
        PlaceTwips(cancel, 4020, 1050, 1155, 315);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    void ShowFolder(const std::string& folder) {
        const QString text = QString::fromStdString(folder);
        currentDir_->setToolTip(text);
        currentDir_->setText(
            currentDir_->fontMetrics().elidedText(text, Qt::ElideMiddle, currentDir_->width() - 8));
    }
    void ShowFound(const std::string& path) { fileName_->setText(QString::fromStdString(path)); }

private:
    QLabel* fileName_;
    QLabel* currentDir_;
};

// The folder the worker is in, handed to the window's thread.
class SharedFolder {
public:
    void Set(const std::string& folder) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
        fresh_ = true;
    }
    bool TakeFresh(std::string& folder) {
        std::lock_guard lock(mutex_);
        if (!fresh_)
            return false;
        folder = folder_;
        fresh_ = false;
        return true;
    }

private:
    std::mutex mutex_;
    std::string folder_;
    bool fresh_ = false;
};

} // namespace

SearchResult QtReferenceSearchWindow::Search(const std::string& name, const std::string& startFolder) {
    ReferenceSearchDialog dialog(owner_.window, name);
    if (owner_.centerDialog)
        owner_.centerDialog(&dialog, false);
    std::atomic<bool> cancel{false};
    SharedFolder shown;
    SearchResult result;

    QTimer showFolder(&dialog);
    QObject::connect(&showFolder, &QTimer::timeout, &dialog, [&] {
        std::string folder;
        if (shown.TakeFresh(folder))
            dialog.ShowFolder(folder);
    });
    showFolder.start(kShowFolderMs);

    std::thread worker([&] {
        result = search_(
            startFolder, name, [&shown](const std::string& folder) { shown.Set(folder); }, cancel);
        // Ends the modal display from the window's own thread; dropped when the user cancelled first.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                if (result.outcome == SearchOutcome::Found)
                    dialog.ShowFound(result.path);
                dialog.accept();
            },
            Qt::QueuedConnection);
    });
    dialog.exec();
    cancel = true;
    worker.join();
    return result;
}

} // namespace kestravo::ui
