#pragma once
// The program's own options, read before anything needs a display: --help and --version answer and
// end, --export-sf2 runs without a window, anything else beginning with "--" is refused. Single-dash
// arguments are left to Qt (-platform, -style, ...); what Qt does not take is refused after it.
#include <string>
#include <vector>

namespace kestravo {

struct ProgramOptions {
    enum class Kind {
        Window,    // start the window; `rest` is the bank file's command line
        Help,      // print ProgramUsage() and end with 0
        Version,   // print ProgramVersion() and end with 0
        ExportSf2, // the headless export; `rest` are its arguments
        Render,    // the headless render of a song; `rest` are its arguments
        Unknown    // `rest` holds the option; say so with the usage and end with 2
    };
    Kind kind = Kind::Window;
    std::vector<std::string> rest;
};

// `arguments` without the program's name.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments);

// After Qt took its own options: the first argument that is still an option ("-x"), "" when none.
// A "--" before it makes everything after it a file name.
std::string LeftOverOption(const std::vector<std::string>& arguments);


// "kestravo 2.49".
std::string ProgramVersion();
std::string ProgramUsage();
// What to print when `option` is not one of the program's: the complaint and a pointer to --help.
std::string UnknownOptionText(const std::string& option);

inline constexpr int kExitUsage = 2;

} // namespace kestravo
