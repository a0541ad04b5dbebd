#pragma once
// The parts of the main window that its logic uses and that the Qt window owns: the virtual
// keyboard and the sound-file browser. The window puts its own in; tests give scripted ones.
#include "app/core/common/keyboard_control.h"
#include "app/ui/browser/browser_commands.h"

namespace kestravo {

struct WindowParts {
    KeyboardControl* keyboard = nullptr;
    BrowserCommands* browser = nullptr;
};

} // namespace kestravo
