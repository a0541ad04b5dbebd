#include "app/ui/main/qt/growing_layout.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>

namespace kestravo::ui {

namespace {
constexpr int kAll = 6; // sixths
constexpr int kHalf = 3;
constexpr int kThird = 2;
} // namespace

GrowingLayout::GrowingLayout(QWidget* client, const MainControls& c) : QObject(client) {
    designed_ = c.pWin->size();
    Add(c.pWin, 0, 0, kAll, kAll);
    Add(c.mTab, 0, 0, kAll, kAll);
    Add(c.Panel3D1, 0, kAll, kAll, 0);
    Add(c.panStatus[0], 0, 0, kAll, 0);
    Add(c.panStatus[1], kAll, 0, 0, 0);
    // The virtual bank takes the upper half of the room, the browser the lower half; the browser's
    // lists share its width in thirds.
    Add(c.frmBank, 0, 0, kAll, kHalf);
    Add(c.lstBank, 0, 0, kAll, kHalf);
    Add(c.frmSF, 0, kHalf, kAll, kHalf);
    Add(c.lstDir, 0, 0, kThird, kHalf);
    Add(c.lstSbk, kThird, 0, kThird, kHalf);
    Add(c.txtInstrFilter, 2 * kThird, 0, kThird, 0);
    Add(c.chkAudition, kAll, 0, 0, 0);
    Add(c.lstInstr, 2 * kThird, 0, kThird, kHalf);
    client->installEventFilter(this);
}

void GrowingLayout::Add(QWidget* widget, int moveX, int moveY, int growX, int growY) {
    if (widget != nullptr)
        rules_.push_back({widget, widget->geometry(), moveX, moveY, growX, growY});
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        Apply(static_cast<QWidget*>(watched)->size());
    return false;
}

void GrowingLayout::Apply(const QSize& clientSize) {
    const int dx = std::max(0, clientSize.width() - designed_.width());
    const int dy = std::max(0, clientSize.height() - designed_.height());
    for (const Rule& rule : rules_) {
        const QRect& d = rule.designed;
        rule.widget->setGeometry(d.x() + dx * rule.moveX / kAll, d.y() + dy * rule.moveY / kAll,
                                 d.width() + dx * rule.growX / kAll, d.height() + dy * rule.growY / kAll);
    }
}

} // namespace kestravo::ui
