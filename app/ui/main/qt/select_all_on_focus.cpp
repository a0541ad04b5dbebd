#include "select_all_on_focus.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kestravo::ui {

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (byKeyboard || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        // After the box has handled its own focus event, which may move the caret.
        QTimer::singleShot(0, box, [guard = QPointer<QLineEdit>(box)] {
            if (guard && guard->hasFocus())
                guard->selectAll();
        });
    }
    return false;
}

} // namespace kestravo::ui
