/*
 * Ties the check box, the Space key and the current row of the list to PresetAudition. Space only
 * toggles the box, and the box's toggled signal starts or ends the audition. Where the code
 * unchecks the box itself, it blocks that signal so that Toggled does not run too.
 */
#include "app/ui/browser/qt/audition_view.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QSignalBlocker>

namespace kestravo::ui {

AuditionView::AuditionView(QCheckBox* box, QListView* list, SoundFileBrowser& browser, PresetAudition& audition,
                           const TalmironApi& talmiron, UserPrompts& prompts)
    : QObject(box), box_(box), list_(list), browser_(browser), audition_(audition), talmiron_(talmiron),
      prompts_(prompts) {
    connect(box, &QCheckBox::toggled, this, &AuditionView::Toggled);
    // The connection is to the selection model the list has now, so the list needs its model
    // before this view is made.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (box_->isChecked())
            PlayCurrentRow();
    });
    list->installEventFilter(this);
}

void AuditionView::End() {
    const QSignalBlocker quiet(box_);
    box_->setChecked(false);
    audition_.End();
}

bool AuditionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            box_->toggle();
            // The key stops here, so the list does not also use Space to change its selection.
            return true;
        }
    }
    return false;
}

void AuditionView::Toggled(bool on) {
    if (on)
        PlayCurrentRow();
    else
        audition_.End();
}

void AuditionView::PlayCurrentRow() {
    const int row = list_->currentIndex().row();
    const SortedListModel& rows = browser_.instrumentRows();
    if (row < 0 || row >= rows.count() || list_->isRowHidden(row))
        return; // the audition waits for a row
    const std::string text = rows.text(row);
    const InstrumentRecord* record = RecordForLine(browser_.records(), text);
    if (record == nullptr)
        return;
    const AuditionResult result = audition_.Play(*record);
    if (result == AuditionResult::Playing)
        return;
    if (result == AuditionResult::NoFreeSlot) {
        // Play has set no slot aside in this case, so there is nothing to end and only the box has
        // to follow.
        const QSignalBlocker quiet(box_);
        box_->setChecked(false);
    }
    prompts_.ShowMessage(AuditionMessage(result, text, talmiron_.AWEQUERYREFUSAL()));
}

} // namespace kestravo::ui
