#include "app/export/sf2/sf2_export_command_line.h"

#include "app/core/startup/command_line.h"
#include "app/export/sf2/sf2_bank_export.h"
#include "app/export/sf2/sf2_export_inputs.h"
#include "app/ui/wave_parameters/command_line_bank.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

#include <filesystem>

namespace kestravo {

namespace {

constexpr int kWrittenWhole = 0;
constexpr int kWrittenWithout = 1;
constexpr int kNotWritten = 2;

void Say(const std::string& text) {
    SayOnErrorOutput(text);
}

// A path as given on the command line, for the library: DOS paths as they are, host paths through
// the drive map (or as host paths where no drive covers them).
std::string OutputPath(const std::string& argument) {
    const bool dos = argument.size() >= 2 && (argument[1] == ':' || argument.find('\\') != std::string::npos);
    if (dos) {
        return argument;
    }
    std::error_code ignored;
    const std::filesystem::path host = std::filesystem::absolute(argument, ignored);
    return platform::DosPathFor(host).value_or(host.string());
}

} // namespace

int RunSf2ExportCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) {
        Say(std::string("usage: kestravo ") + kExportSf2Option + " BANK.AWB OUT.SF2");
        return kNotWritten;
    }
    HeadlessBankPeers quiet;
    CommandLineBank bank(quiet);
    if (!bank.ok()) {
        return kNotWritten;
    }
    const std::string bankPath = CommandLineBankPath({arguments[0]});
    if (!bank.Load(bankPath)) {
        return kNotWritten; // the bank file itself could not be read; the loader said why
    }
    const std::vector<std::string> entries = bank.Entries();
    const std::string outFile = OutputPath(arguments[1]);
    if (const auto input = OutputIsAnInput(outFile, bankPath, entries)) {
        Say(OutputIsAnInputMessage(*input));
        return kNotWritten;
    }
    Sf2BankExport exporter(bank.api(), bank.waves());
    const Sf2ExportReport report = exporter.Export(entries, platform::FileTitle(bankPath), outFile);
    if (!report.message.empty()) {
        Say(report.message);
    }
    if (!report.written) {
        return kNotWritten;
    }
    return report.leftOut.empty() && quiet.missing.empty() ? kWrittenWhole : kWrittenWithout;
}

} // namespace kestravo
