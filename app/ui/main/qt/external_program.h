#pragma once
// Starting a configured external program (the sound mixer, the file editors): the configured
// command line is split into the program and its arguments and started directly, never through a
// shell; a file to open is passed as one more argument of its own.
#include <QString>
#include <QStringList>

namespace kestravo::ui {

struct ProgramCall {
    QString program;
    QStringList arguments;
};

// The program of a command line is a DOS path when it names a file on a mapped drive, otherwise it
// is taken as given (a host program). An empty command line gives an empty program.
ProgramCall ProgramCallFor(const QString& commandLine, const QString& file = QString());

// False when the command line is empty or the program could not be started.
bool StartExternalProgram(const QString& commandLine, const QString& file = QString());

} // namespace kestravo::ui
