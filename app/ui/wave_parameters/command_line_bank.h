#pragma once
// A bank file read for a run from the command line (the SoundFont export, the song render): no
// window and no card. TALMIRON is loaded from the program's folder with every card call answered as
// absent, the bank is read as the program loads it, references that no longer exist are left out
// and named, and a signal ends the run without leaving its converted WAV entries behind.
#include "app/core/bank/bank_file.h"
#include "app/core/bank/bank_models.h"
#include "app/core/bank/headless_bank.h"
#include "app/core/bank/virtual_bank.h"
#include "app/core/common/talmiron_api.h"
#include "app/ui/wave_parameters/wave_conversion.h"

#include <optional>
#include <string>
#include <vector>

namespace kestravo {

// Writes "kestravo: <text>" to the error output.
void SayOnErrorOutput(const std::string& text);

class CommandLineBank {
public:
    // `peers` answers what the bank asks of the rest of the program; its messages go to the error
    // output. Check ok() before anything else: false when TALMIRON could not be loaded (said why).
    explicit CommandLineBank(HeadlessBankPeers& peers);
    CommandLineBank(const CommandLineBank&) = delete; // its parts refer to each other
    CommandLineBank& operator=(const CommandLineBank&) = delete;

    bool ok() const { return api_.has_value(); }
    const TalmironApi& api() const { return *api_; }
    // Reads the bank file; false when the file itself could not be read (the loader said why).
    // Entries whose files are missing are named on the error output.
    bool Load(const std::string& bankPath);
    std::vector<std::string> Entries() const;
    // The user banks the loaded bank file records, each file found as the program finds it when it
    // loads them into the card; the ones found nowhere are named on the error output.
    std::vector<RecordedUserBank> UserBanks();
    // The conversion of the bank's WAV entries, as an upload converts them.
    WaveConversion& waves() { return *waves_; }

private:
    TalmironLibrary library_;
    std::optional<TalmironApi> api_;
    HeadlessBankPeers& peers_;
    BankListModel list_;
    WaveParameterSets waveSets_;
    AppState state_;
    BankChanges changes_;
    OptionBoxes options_;
    BankComboModel bankCombo_;
    StatusLine status_;
    SoundFontParameterTable parameters_;
    std::optional<BankModels> models_;
    std::optional<VirtualBank> bank_;
    std::optional<BankFile> bankFile_;
    std::optional<WaveConversion> waves_;
};

} // namespace kestravo
