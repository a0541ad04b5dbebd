#include "termination_signal.h"

#include "main_window.h"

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

void CloseWhenStarted(MainWindow* window) {
    if (window->model().state.firstActivation) {
        QTimer::singleShot(50, window, [window] { CloseWhenStarted(window); });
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
