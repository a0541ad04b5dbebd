#include "app/ui/main/qt/status_view.h"

#include <QGuiApplication>
#include <QLabel>

namespace kestravo::ui {

StatusView::StatusView(StatusLine& status, QLabel* statusField, QLabel* midiField)
    : status_(status), statusField_(statusField), midiField_(midiField) {
    status_.setChangeHandler([this] { Show(); });
    Show();
}

StatusView::~StatusView() {
    status_.setChangeHandler(nullptr);
    if (waitCursorShown_)
        QGuiApplication::restoreOverrideCursor();
}

void StatusView::Show() {
    statusField_->setText(QString::fromStdString(status_.text()));
    midiField_->setText(QString::fromStdString(status_.midiText()));
    // The caller usually blocks the window next, so paint now rather than on the next event loop turn.
    statusField_->repaint();
    midiField_->repaint();
    if (status_.busy() != waitCursorShown_) {
        waitCursorShown_ = status_.busy();
        if (waitCursorShown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace kestravo::ui
