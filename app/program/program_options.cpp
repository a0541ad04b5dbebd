/*
 * Sorts the command line into one kind of run and holds the texts printed about it. The first
 * argument alone can choose help, version, export or rendering; anything else opens the window,
 * unless an unknown option beginning with two dashes turns up before the end mark. Words with a
 * single dash pass here, as Qt's own options have that form, and LeftOverOption is the stricter
 * test that catches them.
 */
#include "app/program/program_options.h"

#include "app/core/startup/app_state.h"
#include "app/export/sf2/sf2_export_command_line.h"
#include "app/export/song_render/song_render_command_line.h"

namespace kestravo {

namespace {
constexpr const char* kOptionsEnd = "--";
}

ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    const std::string& first = arguments.front();
    const std::vector<std::string> after(arguments.begin() + 1, arguments.end());
    // Recognised only in first place: in "BANK.AWB --help" the loop below reports "--help" as
    // unknown.
    if (first == "--help" || first == "-h") {
        return {ProgramOptions::Kind::Help, {}};
    }
    if (first == "--version") {
        return {ProgramOptions::Kind::Version, {}};
    }
    if (first == kExportSf2Option) {
        // The command gets its arguments without the option itself, and their number is not
        // checked here.
        return {ProgramOptions::Kind::ExportSf2, after};
    }
    if (first == kRenderOption) {
        return {ProgramOptions::Kind::Render, after};
    }
    for (const std::string& argument : arguments) {
        // Tested first, because the end mark itself begins with two dashes. For "-- --MY.AWB" the
        // loop stops at once and the window receives both words, the mark included.
        if (argument == kOptionsEnd) {
            break;
        }
        if (argument.starts_with("--")) {
            return {ProgramOptions::Kind::Unknown, {argument}};
        }
    }
    return {ProgramOptions::Kind::Window, arguments};
}

std::string LeftOverOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == kOptionsEnd) {
            return {};
        }
        // A lone "-" is not taken for an option. The first match is returned, and an empty result
        // means there is none.
        if (argument.size() > 1 && argument.front() == '-') {
            return argument;
        }
    }
    return {};
}

std::string ProgramVersion() {
    return std::string("kestravo ") + kVersion;
}

std::string ProgramUsage() {
    // The synopsis takes the two command names from their constants, but the paragraphs below
    // spell them out, so a renamed option has to be changed there too.
    return std::string("Usage: kestravo [BANK.AWB]\n"
                       "       kestravo ") +
           kExportSf2Option +
           " BANK.AWB OUT.SF2\n"
           "       kestravo " +
           kRenderOption +
           " BANK.AWB SONG.MID OUT.WAV\n"
           "       kestravo --help | --version\n"
           "\n"
           "Arranges the instruments of the wavetable card: opens the virtual bank BANK.AWB (a DOS path\n"
           "such as C:\\BANKS\\MY.AWB, or a host path), or starts a new bank.\n"
           "\n"
           "  --export-sf2 BANK.AWB OUT.SF2\n"
           "                 write the bank as one SoundFont 2 file without a window and without the\n"
           "                 card; exit status 0 when every entry was written, 1 when entries whose\n"
           "                 files are missing were left out, 2 when nothing was written (OUT.SF2 may\n"
           "                 not be the bank file or one of the files it takes its sounds from)\n"
           "  --render BANK.AWB SONG.MID OUT.WAV\n"
           "                 render the MIDI file through the bank into OUT.WAV (OUT.FLAC: a FLAC\n"
           "                 file) as the card plays it, without a window and without the running\n"
           "                 card; exit status as for --export-sf2\n"
           "  -h, --help     print this text and end\n"
           "  --version      print the version and end\n"
           "  --             what follows is the bank file, even when it begins with \"-\"\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n";
}

std::string UnknownOptionText(const std::string& option) {
    return "kestravo: unknown option " + option + "\nTry 'kestravo --help' for the options.\n";
}

} // namespace kestravo
