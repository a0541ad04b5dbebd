#pragma once
// The virtual bank as an AWB file: writing it, loading it with the user banks, the effect selections
// and the wave parameter sets, the repair of references to files that moved, and a new bank.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_models.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/bank/virtual_bank.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"
#include "platform/profile_document.h"

#include <optional>
#include <string>
#include <vector>

namespace kestravo {

// The file is replaced only when the new one is complete; the user hears of a failure.
std::string SaveFailedMessage(const std::string& dosPath);
inline constexpr const char* kFileDoesNotExist = "File does not exist !";
// The message naming the file that is missing.
std::string FileDoesNotExistMessage(const std::string& dosPath);
// A file far larger than any virtual bank is not read.
std::string NotABankFileMessage(const std::string& dosPath);

// A user bank an AWB file records ("User1=003 - C:\SBK\A.SBK"): the bank and its file as written.
struct RecordedUserBank {
    int bank;
    std::string file;
};
std::vector<RecordedUserBank> RecordedUserBanks(const platform::ProfileDocument& document);
std::vector<RecordedUserBank> RecordedUserBanks(const std::string& dosPath);
// The user banks the bank panel shows loaded whole, with their files (what a saved bank records).
std::vector<RecordedUserBank> HeldUserBanks(const BankComboModel& bankCombo);

class BankFile {
public:
    BankFile(BankModels models, const TalmironApi& talmiron, BankPeers peers, BankWindow& window,
             UserPrompts& prompts, VirtualBank& bank);

    void NewVirtualBank();
    // True when the file was written completely; otherwise the old file is as it was, the user was
    // told, and the bank stays changed.
    bool WriteBankFile(const std::string& dosPath);
    // Loads unless it is the current bank file; asks ConfirmDiscard first.
    void LoadBank(const std::string& dosPath);
    // A bank read from another program's file becomes the virtual bank, as a bank never saved with
    // unsaved changes; asks ConfirmDiscard first and gives false when it was refused.
    bool TakeImportedEntries(const std::vector<std::string>& entries);

private:
    bool WriteKeys(platform::ProfileDocument& document);
    bool WriteUserBanks(platform::ProfileDocument& document);
    bool WriteEntries(platform::ProfileDocument& document);
    // True when a user bank's file was found elsewhere or not at all.
    bool LoadUserBanks(const platform::ProfileDocument& document);
    void LoadEffects(const platform::ProfileDocument& document);
    // True when an entry was repaired or dropped.
    bool LoadEntries(const platform::ProfileDocument& document);
    void ReadWaveParameters(const platform::ProfileDocument& document, int set, const std::string& section);
    // The entry with its file as FindSbkFile gives it; nullopt when the file cannot be found.
    std::optional<BankEntry> UpdateReference(const BankEntry& entry);
    void ClearAndRefreshBanksIfAutomatic();

    BankModels m_;
    const TalmironApi& talmiron_;
    BankPeers peers_;
    BankWindow& window_;
    UserPrompts& prompts_;
    VirtualBank& bank_;
};

} // namespace kestravo
