#include "app/core/bank/bank_file.h"

#include "app/core/bank/awb_layout.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/profile_file_writer.h"
#include "platform/paths.h"
#include "platform/profile_document.h"

namespace kestravo {

namespace {

constexpr size_t kBankLineLead = 5; // "003 + " before the bank's name in a cbBank line

// The recorded SBK file of a cbBank line ("003 + Name [C:\SBK\A.SBK]"); "" when it has none. The
// path ends at the line's last "]", so a folder name in brackets stays part of it.
std::string RecordedBankFile(const std::string& line) {
    const std::string rest = TrimBlanks(line.size() > kBankLineLead ? line.substr(kBankLineLead) : "");
    const auto open = rest.find('[');
    if (open == std::string::npos) {
        return {};
    }
    const auto close = rest.rfind(']');
    return rest.substr(open + 1,
                       close == std::string::npos || close < open ? std::string::npos : close - open - 1);
}

} // namespace

std::string SaveFailedMessage(const std::string& dosPath) {
    return "The virtual bank could not be saved in " + dosPath + " !";
}

std::string NotABankFileMessage(const std::string& dosPath) {
    return dosPath + " is not a virtual bank file !";
}

BankFile::BankFile(BankModels models, const TalmironApi& talmiron, BankPeers peers, BankWindow& window,
                   UserPrompts& prompts, VirtualBank& bank)
    : m_(models), talmiron_(talmiron), peers_(peers), window_(window), prompts_(prompts), bank_(bank) {}

void BankFile::NewVirtualBank() {
    m_.changes.MarkSaved();
    m_.state.currentBankFile = kNewBankFile;
    window_.UpdateTitle();
    m_.list.Clear();
    m_.waveSets.Clear();
    ClearAndRefreshBanksIfAutomatic();
    peers_.keyboard->SelectKeyboardInstrument(0, 0);
    RecordStep(peers_);
}

void BankFile::ClearAndRefreshBanksIfAutomatic() {
    if (m_.options.checked(Option::AutomaticOnChange)) {
        peers_.synthBanks->ClearAllUserBanks();
        peers_.synthBanks->RefreshAllBanks();
    }
}

bool BankFile::WriteBankFile(const std::string& dosPath) {
    bool written = false;
    {
        StatusScope busy(m_.status, "Saving Virtual Bank");
        // The whole file is composed first: one pass, one replace, nothing written when a text is refused.
        platform::ProfileDocument document;
        written = WriteKeys(document) && WriteProfileDocument(dosPath, document);
    }
    if (!written) {
        prompts_.ShowMessage(SaveFailedMessage(dosPath));
        return false;
    }
    window_.AddRecentFile(dosPath);
    m_.state.currentBankFile = dosPath;
    window_.UpdateTitle();
    m_.changes.MarkSaved();
    RecordStep(peers_); // the saved step: the changed mark goes
    return true;
}

bool BankFile::WriteKeys(platform::ProfileDocument& document) {
    const EffectSelection& effects = *peers_.effects;
    bool ok = document.Write(awb::kAwe, awb::kBank, std::to_string(m_.bankCombo.selectedBank()));
    ok = document.Write(awb::kAwe, awb::kReverb, std::to_string(effects.reverbType())) && ok;
    ok = document.Write(awb::kAwe, awb::kChorus, std::to_string(effects.chorusType())) && ok;
    ok = document.Write(awb::kAwe, awb::kChorusFx, effects.chorusSetName()) && ok;
    ok = document.Write(awb::kAwe, awb::kReverbFx, effects.reverbSetName()) && ok;
    if (m_.options.checked(Option::SaveLoadBank)) {
        ok = WriteUserBanks(document) && ok;
    }
    return WriteEntries(document) && ok;
}

std::vector<RecordedUserBank> HeldUserBanks(const BankComboModel& bankCombo) {
    const std::vector<std::string>& lines = bankCombo.lines();
    std::vector<RecordedUserBank> banks;
    for (int bank = 1; bank <= kLastIndex && bank < static_cast<int>(lines.size()); ++bank) {
        std::string path = RecordedBankFile(lines[bank]);
        if (!path.empty()) {
            banks.push_back({bank, std::move(path)});
        }
    }
    return banks;
}

bool BankFile::WriteUserBanks(platform::ProfileDocument& document) {
    bool ok = true;
    int n = 1;
    for (const RecordedUserBank& held : HeldUserBanks(m_.bankCombo)) {
        const std::string key = awb::kUserKeyPrefix + std::to_string(n++);
        ok = document.Write(awb::kUserBanks, key, ThreeDigits(held.bank) + " - " + held.file) && ok;
    }
    return ok;
}

bool BankFile::WriteEntries(platform::ProfileDocument& document) {
    bool ok = true;
    for (int i = 0; i < m_.list.count(); ++i) {
        const BankEntry entry = BankEntry(m_.list.text(i)).WithMarker('-');
        ok = document.Write(awb::kInstrumentList, awb::kInstrumentKeyPrefix + std::to_string(i + 1),
                            entry.text()) &&
             ok;
        if (!entry.isWave()) {
            continue;
        }
        const std::string section = entry.parameterSetKey();
        const WaveParameterSet& set = m_.waveSets.at(m_.waveSets.FindOrCreate(section, m_.parameters));
        for (const SoundFontParameter& record : m_.parameters) {
            if (!record.awbKey.empty() && record.number >= 0 && record.number < kGenerators) {
                ok = document.Write(section, record.awbKey, set.values[record.number]) && ok;
            }
        }
    }
    return ok;
}

} // namespace kestravo
