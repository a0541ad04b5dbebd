#include "app/ui/main/qt/termination_signal.h"

#include "app/ui/main/qt/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kestravo::ui {

namespace {

// The handler may only write to a descriptor; the window hears of it in the event loop.
int signalSocket[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSocket[0], &byte, 1);
}

// A message box is answered with its cancelling button (No for Yes/No, Cancel where there is one, OK
// for a message), any other dialog is cancelled.
void Cancel(QDialog* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QAbstractButton* cancel = box->escapeButton();
        for (auto button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (cancel == nullptr)
                cancel = box->button(button);
        if (cancel != nullptr) {
            cancel->click();
            return;
        }
    }
    dialog->reject();
}

// Every open modal dialog, the innermost first; each returns from its exec once this handler returns.
void CancelOpenDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal())
            Cancel(dialog);
    }
}

// The start ends with the first activation, whose questions (the SysEx driver's) may come after the
// signal: each is cancelled as it shows. A start that ends the program by itself never gets here.
void CloseWhenStarted(MainWindow* window) {
    CancelOpenDialogs();
    if (window->model().state.firstActivation || !window->isVisible()) {
        QTimer::singleShot(20, window, [window] { CloseWhenStarted(window); });
        return;
    }
    window->close();
}

} // namespace

void CloseOnTerminationSignals(MainWindow& window) {
    if (signalSocket[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalSocket[1], &byte, 1);
        CloseWhenStarted(&window);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace kestravo::ui
