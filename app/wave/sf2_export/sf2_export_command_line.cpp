#include "sf2_export_command_line.h"

#include "app_files.h"
#include "bank_file.h"
#include "command_line.h"
#include "data_file.h"
#include "headless_bank.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"
#include "private_temp_folder.h"
#include "sf2_bank_export.h"
#include "sf2_export_inputs.h"
#include "talmiron_without_card.h"
#include "virtual_bank.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pthread.h>
#include <thread>

namespace kestravo {

namespace {

constexpr int kWrittenWhole = 0;
constexpr int kWrittenWithout = 1;
constexpr int kNotWritten = 2;

void Say(const std::string& text) {
    std::fprintf(stderr, "kestravo: %s\n", text.c_str());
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

// SIGTERM, SIGINT and SIGHUP end the export without leaving its converted WAV entries behind: the
// signals are taken by one thread, which removes the temporary folders and then lets the signal end
// the process as it would have. The replaced output is never half written (the one replace).
void EndCleanlyOnSignals() {
    static sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) {
        return;
    }
    std::thread([] {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) {
            return;
        }
        RemoveOwnTempFoldersAtEnd();
        std::signal(signal, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        std::raise(signal);
    }).detach();
}

} // namespace

int RunSf2ExportCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) {
        Say(std::string("usage: kestravo ") + kExportSf2Option + " BANK.AWB OUT.SF2");
        return kNotWritten;
    }
    EndCleanlyOnSignals();
    TalmironLibrary library = TalmironLibrary::LoadNextToExecutable();
    if (!library.ok()) {
        Say(library.error());
        return kNotWritten;
    }
    const TalmironApi api = WithoutTheCard(library.api());
    const AppFiles files = AppFiles::For(platform::ApplicationDirectory(), platform::SettingsDirectory());
    const SoundFontParameterTable parameters = ReadSoundFontParameters(files.dataFile);

    HeadlessBankPeers quiet;
    quiet.onMessage = Say;
    BankListModel list;
    WaveParameterSets waveSets;
    AppState state;
    state.files = files;
    OptionBoxes options;
    BankComboModel bankCombo;
    StatusLine status;
    const BankModels models{list, waveSets, parameters, state, options, bankCombo, status};
    const BankPeers peers = quiet.All();
    VirtualBank bank(models, api, peers, quiet);
    BankFile bankFile(models, api, peers, quiet, quiet, bank);

    const std::string bankPath = CommandLineBankPath({arguments[0]});
    bankFile.LoadBank(bankPath);
    if (state.currentBankFile != bankPath) {
        return kNotWritten; // the bank file itself could not be read; the loader said why
    }
    for (const std::string& file : quiet.missing) {
        Say("left out, its file is missing: " + file);
    }
    std::vector<std::string> entries;
    for (int i = 0; i < list.count(); ++i) {
        entries.push_back(list.text(i));
    }

    const std::string outFile = OutputPath(arguments[1]);
    if (const auto input = OutputIsAnInput(outFile, bankPath, entries)) {
        Say(OutputIsAnInputMessage(*input));
        return kNotWritten;
    }
    WaveConversion waves(waveSets, parameters, api, status);
    Sf2BankExport exporter(api, waves);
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
