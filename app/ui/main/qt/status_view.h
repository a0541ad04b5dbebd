#pragma once
// Shows the core's status line in panStatus(0) and panStatus(1), with the hourglass while busy.
#include "app/core/common/status_line.h"

class QLabel;

namespace kestravo::ui {

class StatusView {
public:
    StatusView(StatusLine& status, QLabel* statusField, QLabel* midiField);
    ~StatusView();
    StatusView(const StatusView&) = delete;
    StatusView& operator=(const StatusView&) = delete;

private:
    void Show();

    StatusLine& status_;
    QLabel* statusField_;
    QLabel* midiField_;
    bool waitCursorShown_ = false;
};

} // namespace kestravo::ui
