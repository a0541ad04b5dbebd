#pragma once
// The sound mixer of the desktop, for a setting that names none: the first installed of the
// PulseAudio and PipeWire mixers and patchbay, else ALSA's mixer in a terminal.
#include <QString>
#include <functional>

namespace kestravo::ui {

// Answers whether a program is installed (found in the search path).
using ProgramFinder = std::function<bool(const QString& program)>;

// The command line to start, empty when none of them is installed.
QString DesktopMixerCommand(const ProgramFinder& installed);
// The finder over the PATH of the running program.
bool InstalledInPath(const QString& program);
// What was tried when no mixer is installed, for the message.
inline constexpr const char* kDesktopMixers = "pavucontrol, pwvucontrol, qpwgraph or alsamixer";

} // namespace kestravo::ui
