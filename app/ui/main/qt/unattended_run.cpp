#include "app/ui/main/qt/unattended_run.h"

#include "app/ui/main/qt/main_window.h"
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kestravo::ui {

namespace {

void Say(const char* kind, const std::string& text) {
    std::fprintf(stderr, "kestravo %s: %s\n", kind, text.c_str());
}

// The shipped data copied, the libraries (TALMIRON's modules, the simulated card) linked, so that the
// application directory looks as it does next to the program. Nothing else of the program's folder
// (settings left by an earlier run) comes along.
bool PlaceShippedFiles(const QDir& from, const QDir& to) {
    for (const QFileInfo& library : from.entryInfoList({"*.so"}, QDir::Files))
        if (!QFile::link(library.filePath(), to.filePath(library.fileName())))
            return false;
    for (const char* file : {"KESTRAVO.DAT", "KESTRAVO.MID"})
        if (!QFile::copy(from.filePath(file), to.filePath(file)))
            return false;
    const QDir help(from.filePath("help"));
    if (!to.mkpath("help"))
        return false;
    for (const QFileInfo& page : help.entryInfoList(QDir::Files))
        if (!QFile::copy(page.filePath(), to.filePath("help/" + page.fileName())))
            return false;
    return true;
}

} // namespace

void UnattendedPrompts::ShowMessage(const std::string& text) {
    Say("message", text);
}

bool UnattendedPrompts::AskYesNo(const std::string& text) {
    Say("question (answered No)", text);
    return false;
}

Answer UnattendedPrompts::AskYesNoCancel(const std::string& text) {
    Say("question (answered Cancel)", text);
    return Answer::Cancel;
}

std::optional<std::string> UnattendedPrompts::ChooseFileToOpen(const FileDialogRequest& request) {
    Say("file dialog (cancelled)", request.title);
    return std::nullopt;
}

std::optional<std::string> UnattendedPrompts::ChooseFileToSave(const FileDialogRequest& request) {
    Say("file dialog (cancelled)", request.title);
    return std::nullopt;
}

QString PrepareUnattendedHome(const QString& root) {
    QDir home(root);
    if (!home.mkpath("windows") || !home.mkpath("KESTRAVO"))
        return "cannot create the folders in " + root;
    const QDir app(home.filePath("KESTRAVO"));
    if (!PlaceShippedFiles(QDir(QCoreApplication::applicationDirPath()), app))
        return "cannot place the shipped files in " + app.path();
    qputenv("HOME", root.toLocal8Bit());
    qputenv("WINDIR", home.filePath("windows").toLocal8Bit());
    qputenv("KESTRAVO_HOME", app.path().toLocal8Bit());
    // No sequencer reaches an unattended run: its SysEx driver listens on the loopback, which the
    // run itself can feed, and no question about a missing PENTORIX port waits for an answer.
    if (!platform::WritePrivateProfileString("Pentorix.drv", "Input", "loopback", "SYSTEM.INI"))
        return "cannot write SYSTEM.INI in " + home.filePath("windows");
    return {};
}

bool WaitForFirstActivation(MainWindow& window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (window.model().state.firstActivation && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !window.model().state.firstActivation;
}

} // namespace kestravo::ui
