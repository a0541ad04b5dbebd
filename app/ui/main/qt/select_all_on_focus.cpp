#include "app/ui/main/qt/select_all_on_focus.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kestravo::ui {

namespace {

// The file dialogs are the desktop's own, with their own typing rules (a completer that comes and
// goes while a path is typed); the rule is the program's text boxes'.
bool InFileDialog(const QWidget* box) {
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (qobject_cast<const QFileDialog*>(w))
            return true;
    return false;
}

} // namespace

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || InFileDialog(box))
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The focus coming back from a popup (a completer's list while typing) is no new entry into the
    // box: selecting then would let the next key replace what was typed so far.
    if (reason == Qt::PopupFocusReason)
        return false;
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (byKeyboard || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        // After the box has handled its own focus event, which may move the caret.
        // Keys typed before that moment are the user's entry, never to be replaced by the next key.
        QTimer::singleShot(0, box, [guard = QPointer<QLineEdit>(box), text = box->text()] {
            if (guard && guard->hasFocus() && guard->text() == text)
                guard->selectAll();
        });
    }
    return false;
}

} // namespace kestravo::ui
