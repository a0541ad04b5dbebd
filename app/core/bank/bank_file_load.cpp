#include "app/core/bank/awb_layout.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_file.h"
#include "app/core/bank/entry_text.h"
#include "platform/paths.h"
#include "platform/profile_document.h"
#include "platform/text_helpers.h"

#include <algorithm>

namespace kestravo {

namespace {

constexpr size_t kUserBankPathAt = 5; // "003 - " before the path

} // namespace

std::string FileDoesNotExistMessage(const std::string& dosPath) {
    return std::string(kFileDoesNotExist) + "\n" + dosPath;
}

void BankFile::LoadBank(const std::string& dosPath) {
    if (dosPath == m_.state.currentBankFile || !window_.ConfirmDiscard()) {
        return;
    }
    if (!platform::FileExists(dosPath)) {
        // A place of the recent files that names nothing would fail the same way each time.
        m_.state.recentFiles.Remove(dosPath);
        prompts_.ShowMessage(FileDoesNotExistMessage(dosPath));
        return;
    }
    if (awb::TooLargeForABank(dosPath)) {
        prompts_.ShowMessage(NotABankFileMessage(dosPath));
        return;
    }
    bool changed = false;
    {
        StatusScope busy(m_.status, "Loading Virtual Bank");
        ClearAndRefreshBanksIfAutomatic();
        // Read once, as it is now: the steps below may take a while (a search for a moved file).
        const platform::ProfileDocument document = platform::ProfileDocument::Read(dosPath.c_str());
        if (m_.options.checked(Option::SaveLoadBank)) {
            changed = LoadUserBanks(document);
        }
        peers_.synthBanks->UpdateBankList(
            std::clamp(document.ReadInt(awb::kAwe, awb::kBank, 0), 0, kLastIndex));
        LoadEffects(document);
        changed = LoadEntries(document) || changed;

        m_.state.currentBankFile = dosPath;
        window_.UpdateTitle();
        if (!m_.list.empty()) {
            m_.list.setCurrentIndex(0);
            m_.list.setSelected(0, true);
            bank_.EntryDoubleClicked();
        }
        window_.AddRecentFile(dosPath);
        window_.ProcessPendingEvents();
        if (m_.options.checked(Option::AutomaticOnChange)) {
            peers_.upload->UploadVirtualBank();
        } else {
            bank_.CheckLoadedInstruments();
        }
    }
    m_.changes.Set(changed);
    RecordStep(peers_);
}

std::vector<RecordedUserBank> RecordedUserBanks(const platform::ProfileDocument& document) {
    std::vector<RecordedUserBank> banks;
    for (int n = 1; n <= kLastIndex; ++n) {
        const std::string value =
            document.ReadText(awb::kUserBanks, awb::kUserKeyPrefix + std::to_string(n), "");
        const int bank = LeadingNumber(value);
        if (bank == 0) {
            break;
        }
        banks.push_back(
            {bank, TrimBlanks(value.size() > kUserBankPathAt ? value.substr(kUserBankPathAt) : "")});
    }
    return banks;
}

std::vector<RecordedUserBank> RecordedUserBanks(const std::string& dosPath) {
    return RecordedUserBanks(platform::ProfileDocument::Read(dosPath.c_str()));
}

bool BankFile::LoadUserBanks(const platform::ProfileDocument& document) {
    bool changed = false;
    for (const RecordedUserBank& recorded : RecordedUserBanks(document)) {
        const std::string& path = recorded.file;
        const std::string found =
            path.empty() || recorded.bank > kLastIndex ? "" : peers_.finder->FindSbkFile(path);
        changed = changed || found != path;
        if (!found.empty()) {
            talmiron_.AWELOADUSERBANK(static_cast<int16_t>(recorded.bank), found.c_str());
        }
    }
    return changed;
}

void BankFile::LoadEffects(const platform::ProfileDocument& document) {
    EffectSelection& effects = *peers_.effects;
    const int reverb = document.ReadInt(awb::kAwe, awb::kReverb, -1);
    if (reverb >= 0) {
        effects.SelectReverbType(reverb);
    }
    const int chorus = document.ReadInt(awb::kAwe, awb::kChorus, -1);
    if (chorus >= 0) {
        effects.SelectChorusType(chorus);
    }
    effects.ApplyReverbSet(document.ReadText(awb::kAwe, awb::kReverbFx, ""));
    effects.ApplyChorusSet(document.ReadText(awb::kAwe, awb::kChorusFx, ""));
}

bool BankFile::LoadEntries(const platform::ProfileDocument& document) {
    m_.waveSets.Clear();
    m_.list.Clear();
    bool changed = false;
    for (int n = 1; n <= awb::kMostEntriesLoaded; ++n) {
        const std::string stored =
            document.ReadText(awb::kInstrumentList, awb::kInstrumentKeyPrefix + std::to_string(n), "");
        if (stored.empty()) {
            break;
        }
        const BankEntry entry = BankEntry::FromStored(stored, std::max(m_.bankCombo.selectedBank(), 0));
        int set = -1;
        if (entry.isWave()) {
            // An entry of the old layout keeps the section name it was saved under.
            const std::string section = stored.substr(0, 8) + entry.file();
            set = m_.waveSets.FindOrCreate(section, m_.parameters);
            ReadWaveParameters(document, set, section);
        }
        const std::optional<BankEntry> repaired = UpdateReference(entry);
        if (!repaired || repaired->text() != stored) {
            changed = true;
            if (!repaired) {
                m_.waveSets.Remove(set); // the dropped entry's set
            } else {
                m_.waveSets.Rename(set, repaired->parameterSetKey());
            }
        }
        if (repaired) {
            m_.list.Add(repaired->text());
        }
    }
    return changed;
}

void BankFile::ReadWaveParameters(const platform::ProfileDocument& document, int set,
                                  const std::string& section) {
    WaveParameterSet& values = m_.waveSets.at(set);
    for (const SoundFontParameter& record : m_.parameters) {
        if (record.number >= 0 && record.number < kGenerators) {
            values.values[record.number] =
                TrimBlanks(document.ReadText(section, record.awbKey, record.defaultValue.c_str()));
        }
    }
}

std::optional<BankEntry> BankFile::UpdateReference(const BankEntry& entry) {
    if (entry.file().empty()) {
        return std::nullopt; // an entry without a source file cannot be kept
    }
    const std::string found = peers_.finder->FindSbkFile(entry.file());
    if (found.empty()) {
        return std::nullopt;
    }
    return entry.WithFile(found);
}

} // namespace kestravo
