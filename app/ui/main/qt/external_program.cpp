#include "app/ui/main/qt/external_program.h"

#include "platform/paths.h"

#include <QProcess>

namespace kestravo::ui {

namespace {

bool LooksLikeDosPath(const QString& text) {
    return text.contains('\\') || (text.size() >= 2 && text[1] == ':');
}

// A DOS path becomes the host path of its file; anything else stays as given.
QString HostForm(const QString& text) {
    if (!LooksLikeDosPath(text))
        return text;
    const auto host = platform::ResolveDosPath(text.toStdString());
    return host ? QString::fromStdString(host->string()) : text;
}

} // namespace

ProgramCall ProgramCallFor(const QString& commandLine, const QString& file) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return {};
    ProgramCall call;
    call.program = HostForm(words.takeFirst());
    call.arguments = words;
    if (!file.isEmpty())
        call.arguments << HostForm(file);
    return call;
}

bool StartExternalProgram(const QString& commandLine, const QString& file) {
    const ProgramCall call = ProgramCallFor(commandLine, file);
    if (call.program.isEmpty())
        return false;
    return QProcess::startDetached(call.program, call.arguments);
}

} // namespace kestravo::ui
