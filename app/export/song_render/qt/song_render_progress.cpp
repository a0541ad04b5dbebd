/*
 * Starts a song render and shows its state in a dialog that a timer refreshes on the GUI thread.
 * The worker touches no widget. The dialog owns the timer and is the context of both connections,
 * so deleting it ends the polling; the command is held by reference and must outlive it.
 */
#include "app/export/song_render/qt/song_render_progress.h"

#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <cmath>

namespace kestravo::ui {

namespace {

constexpr int kSteps = 1000;
constexpr int kLookEveryMs = 50; // how often the dialog shows the worker's progress

} // namespace

void RenderSongWithProgress(QWidget& window, SongRenderCommand& command) {
    if (!command.Start()) {
        return;
    }
    auto* dialog = new QProgressDialog(QString::fromStdString("Rendering " + command.SongTitle()), "Cancel", 0,
                                       kSteps, &window);
    dialog->setObjectName("dlgRenderSong");
    dialog->setWindowTitle("Render Song through the Bank");
    dialog->setWindowModality(Qt::WindowModal);
    // The bar may reach 1000 while the fading tail still renders, so only the timer closes the
    // dialog.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [&command] { command.Cancel(); });
    auto* timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, [dialog, timer, &command] {
        if (!command.Finished()) {
            dialog->setValue(static_cast<int>(std::lround(command.Progress() * kSteps)));
            return;
        }
        // Stopped before Finish, which may show a message, so that this branch runs once.
        timer->stop();
        dialog->hide();
        dialog->deleteLater();
        command.Finish(); // the message of what was written
    });
    timer->start(kLookEveryMs);
    dialog->show();
}

} // namespace kestravo::ui
