#pragma once
// The help file's window as the program's parts open it: the main window, the keyboard and the
// dialogs ask for a context; the Qt help window implements it.
#include <cstdint>
#include <string>

namespace kestravo {

// The help commands of the help file.
enum class HelpCommand : uint16_t { Context = 1, Quit = 2, Index = 3, HelpOnHelp = 4 };

// Help contexts of the help file.
inline constexpr uint32_t kHelpBankmanager = 1001; // tab 0; tabs 1 to 3 give 1002 to 1004
inline constexpr uint32_t kHelpKeyboard = 1005;
inline constexpr uint32_t kHelpWaveParameters = 1006;
inline constexpr uint32_t kHelpPentorix = 1008;
// F1 on a tab of the main window.
inline uint32_t HelpContextForTab(int tab) {
    return (tab >= 0 && tab <= 3) ? kHelpBankmanager + static_cast<uint32_t>(tab) : kHelpBankmanager;
}

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens (or, for Quit, closes) the help window; `data` is the context number for Context.
    virtual void WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) = 0;
};

} // namespace kestravo
