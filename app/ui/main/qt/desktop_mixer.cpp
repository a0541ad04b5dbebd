#include "app/ui/main/qt/desktop_mixer.h"

#include <QStandardPaths>

namespace kestravo::ui {

QString DesktopMixerCommand(const ProgramFinder& installed) {
    for (const char* mixer : {"pavucontrol", "pwvucontrol", "qpwgraph"})
        if (installed(mixer))
            return mixer;
    if (installed("alsamixer"))
        for (const char* terminal : {"x-terminal-emulator", "xterm"})
            if (installed(terminal))
                return QString(terminal) + " -e alsamixer";
    return {};
}

bool InstalledInPath(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace kestravo::ui
