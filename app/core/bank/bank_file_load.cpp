#include "awb_layout.h"
#include "bank_file.h"
#include "entry_text.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"

#include <algorithm>

namespace kestravo {

namespace {

constexpr size_t kUserBankPathAt = 5; // "003 - " before the path
constexpr size_t kFileAt = 10;        // the file starts at position 11 of an entry text

std::string Read(const std::string& file, const char* section, const std::string& key, const char* def = "") {
    return platform::ReadProfileText(section, key.c_str(), def, file.c_str());
}

int ReadInt(const std::string& file, const char* key, int def) {
    return platform::GetPrivateProfileInt(awb::kAwe, key, def, file.c_str());
}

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
        if (m_.options.checked(Option::SaveLoadBank)) {
            changed = LoadUserBanks(dosPath);
        }
        peers_.synthBanks->UpdateBankList(std::clamp(ReadInt(dosPath, awb::kBank, 0), 0, kLastIndex));
        LoadEffects(dosPath);
        changed = LoadEntries(dosPath) || changed;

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

bool BankFile::LoadUserBanks(const std::string& file) {
    bool changed = false;
    for (int n = 1; n <= kLastIndex; ++n) {
        const std::string value = Read(file, awb::kUserBanks, awb::kUserKeyPrefix + std::to_string(n));
        const int bank = LeadingNumber(value);
        if (bank == 0) {
            break;
        }
        const std::string path =
            TrimBlanks(value.size() > kUserBankPathAt ? value.substr(kUserBankPathAt) : "");
        const std::string found = path.empty() || bank > kLastIndex ? "" : peers_.finder->FindSbkFile(path);
        changed = changed || found != path;
        if (!found.empty()) {
            talmiron_.AWELOADUSERBANK(static_cast<int16_t>(bank), found.c_str());
        }
    }
    return changed;
}

void BankFile::LoadEffects(const std::string& file) {
    EffectSelection& effects = *peers_.effects;
    const int reverb = ReadInt(file, awb::kReverb, -1);
    if (reverb >= 0) {
        effects.SelectReverbType(reverb);
    }
    const int chorus = ReadInt(file, awb::kChorus, -1);
    if (chorus >= 0) {
        effects.SelectChorusType(chorus);
    }
    effects.ApplyReverbSet(Read(file, awb::kAwe, awb::kReverbFx));
    effects.ApplyChorusSet(Read(file, awb::kAwe, awb::kChorusFx));
}

bool BankFile::LoadEntries(const std::string& file) {
    m_.waveSets.Clear();
    m_.list.Clear();
    bool changed = false;
    for (int n = 1; n <= awb::kMostEntriesLoaded; ++n) {
        const std::string stored =
            Read(file, awb::kInstrumentList, awb::kInstrumentKeyPrefix + std::to_string(n));
        if (stored.empty()) {
            break;
        }
        const std::string text = FromOldLayout(stored, std::max(m_.bankCombo.selectedBank(), 0));
        const std::string entryFile = EntryFile(text);
        int set = -1;
        if (IsWavFile(entryFile)) {
            // An entry of the old layout keeps the section name it was saved under.
            const std::string section = stored.substr(0, 8) + entryFile;
            set = m_.waveSets.FindOrCreate(section, m_.parameters);
            ReadWaveParameters(file, set, section);
        }
        const std::string repaired = UpdateReference(text);
        if (repaired != stored) {
            changed = true;
            if (repaired.empty()) {
                m_.waveSets.Remove(set); // the dropped entry's set
            } else {
                m_.waveSets.Rename(set, EntryParameterSetKey(repaired));
            }
        }
        if (!repaired.empty()) {
            m_.list.Add(repaired);
        }
    }
    return changed;
}

void BankFile::ReadWaveParameters(const std::string& file, int set, const std::string& section) {
    WaveParameterSet& values = m_.waveSets.at(set);
    for (const SoundFontParameter& record : m_.parameters) {
        if (record.number >= 0 && record.number < kGenerators) {
            values.values[record.number] = TrimBlanks(platform::ReadProfileText(
                section.c_str(), record.awbKey.c_str(), record.defaultValue.c_str(), file.c_str()));
        }
    }
}

std::string BankFile::UpdateReference(const std::string& text) {
    const std::string file = EntryFile(text);
    if (file.empty()) {
        return {}; // an entry without a source file cannot be kept
    }
    const std::string found = peers_.finder->FindSbkFile(file);
    if (found.empty()) {
        return {};
    }
    return text.substr(0, kFileAt) + found + text.substr(kFileAt + file.size());
}

} // namespace kestravo
