/*
 * Builds the whole bank machinery once, in the constructor, and then answers questions from the
 * state those parts share. Load has to run before Entries and UserBanks, because they read what
 * loading left in list_ and state_. When the library does not load, the constructor returns early
 * and the optional members stay empty, so Load and waves() may only be used after ok() has said
 * true.
 */
#include "app/ui/wave_parameters/command_line_bank.h"

#include "app/core/bank/entry_text.h"
#include "app/core/common/private_temp_folder.h"
#include "app/core/common/talmiron_without_card.h"
#include "app/core/startup/app_files.h"
#include "platform/paths.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace kestravo {

namespace {

// SIGTERM, SIGINT and SIGHUP end the run without leaving its converted WAV entries behind: the
// signals are taken by one thread, which removes the temporary folders and then lets the signal end
// the process as it would have. An output is never half written (the one replace).
void EndCleanlyOnSignals() {
    // Static because the detached thread still reads the set after this function has returned.
    static sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    // Threads inherit the mask of the thread that starts them, so blocking comes before the
    // waiting thread is created.
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) {
        return;
    }
    std::thread([] {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) {
            return;
        }
        RemoveOwnTempFoldersAtEnd();
        // The default action and the unblocking must both precede raise; a signal still blocked
        // would only stay pending and the process would run on.
        std::signal(signal, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        std::raise(signal);
    }).detach();
}

} // namespace

void SayOnErrorOutput(const std::string& text) {
    std::fprintf(stderr, "kestravo: %s\n", text.c_str());
}

// The comma expression blocks the signals before the library is loaded, so that threads started
// from then on inherit the mask.
CommandLineBank::CommandLineBank(HeadlessBankPeers& peers)
    : library_((EndCleanlyOnSignals(), TalmironLibrary::LoadNextToExecutable())), peers_(peers) {
    peers_.onMessage = SayOnErrorOutput;
    if (!library_.ok()) {
        SayOnErrorOutput(library_.error());
        return;
    }
    api_ = WithoutTheCard(library_.api());
    state_.files = AppFiles::For(platform::ApplicationDirectory(), platform::SettingsDirectory());
    parameters_ = ReadSoundFontParameters(state_.files.dataFile);
    // The order is fixed from here: the bank needs the models, and the bank file needs both.
    models_.emplace(BankModels{list_, waveSets_, parameters_, state_, changes_, options_, bankCombo_, status_});
    const BankPeers all = peers_.All();
    bank_.emplace(*models_, *api_, all, peers_);
    bankFile_.emplace(*models_, *api_, all, peers_, peers_, *bank_);
    waves_.emplace(waveSets_, parameters_, *api_, status_);
}

bool CommandLineBank::Load(const std::string& bankPath) {
    bankFile_->LoadBank(bankPath);
    // Success is read from the shared state: the path counts as loaded only once it has become the
    // current bank file.
    if (state_.currentBankFile != bankPath) {
        return false;
    }
    for (const std::string& file : peers_.missing) {
        SayOnErrorOutput("left out, its file is missing: " + file);
    }
    return true;
}

std::vector<RecordedUserBank> CommandLineBank::UserBanks() {
    std::vector<RecordedUserBank> found;
    for (RecordedUserBank bank : RecordedUserBanks(state_.currentBankFile)) {
        const std::string named = bank.file;
        // A bank number above kLastIndex skips the search and is reported like a file not found; a
        // record without a file name is dropped silently.
        bank.file = named.empty() || bank.bank > kLastIndex ? "" : peers_.All().finder->FindSbkFile(named);
        if (!bank.file.empty()) {
            found.push_back(std::move(bank));
        } else if (!named.empty()) {
            SayOnErrorOutput("left out, its file is missing: " + named);
        }
    }
    return found;
}

std::vector<std::string> CommandLineBank::Entries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < list_.count(); ++i) {
        entries.push_back(list_.text(i));
    }
    return entries;
}

} // namespace kestravo
