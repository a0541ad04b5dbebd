#include "app/core/bank/virtual_bank.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <array>

namespace kestravo {

namespace {

constexpr uint16_t kSlotNameCapacity = 80;

} // namespace

VirtualBank::VirtualBank(BankModels models, const TalmironApi& talmiron, BankPeers peers, BankWindow& window)
    : m_(models), talmiron_(talmiron), peers_(peers), window_(window) {}

bool VirtualBank::automatic() const {
    return m_.options.checked(Option::AutomaticOnChange);
}

void VirtualBank::AddEntries(const InstrumentChoice& choice, bool withIndex) {
    StatusScope busy(m_.status, "");
    m_.list.setCurrentIndex(-1);
    m_.list.SelectAll(false);
    adding_ = true;
    for (const std::string& row : choice.rows) {
        const InstrumentRecord* record = RecordForLine(choice.records, row);
        // A record of a damaged AWB entry names no file: an entry made from it could never sound.
        if (record != nullptr && !record->file.empty() && !AddOne(*record, withIndex)) {
            break;
        }
    }
    adding_ = false;
    if (automatic()) {
        peers_.upload->UploadSelectedEntries(); // exactly the new entries
    }
    RecordStep(peers_);
}

bool VirtualBank::AddOne(const InstrumentRecord& record, bool withIndex) {
    // The row's number (after its bank where the row shows one); a preset number above 127 names no
    // patch of the card.
    const int wanted = withIndex ? std::clamp<int>(record.listNumber, 0, kLastIndex) : NextFreePatchIndex();
    const int bank = std::max(m_.bankCombo.selectedBank(), 0);
    // Two entries on one slot would overwrite each other on the card.
    const auto patch = FreePatchIndex(bank, wanted);
    if (!patch) {
        window_.ShowMessage(BankFullMessage(bank));
        return false;
    }
    const BankEntry entry =
        BankEntry::Make(*patch, bank, record.file, record.name, record.number, record.bank);
    m_.list.setSelected(m_.list.Add(entry.text()), true);
    if (entry.isWave()) {
        m_.waveSets.FindOrCreate(entry.parameterSetKey(), m_.parameters);
    }
    m_.changes.MarkChanged();
    return true;
}

void VirtualBank::ReplaceEntries(const InstrumentChoice& choice) {
    StatusScope busy(m_.status, "");
    int position = 0;
    for (const std::string& row : choice.rows) {
        int entry = position;
        while (entry < m_.list.count() && !m_.list.selected(entry)) {
            ++entry;
        }
        if (entry >= m_.list.count()) {
            break;
        }
        const InstrumentRecord* record = RecordForLine(choice.records, row);
        if (record == nullptr) {
            continue;
        }
        const BankEntry old(m_.list.text(entry));
        const int oldSet = old.isWave() ? m_.waveSets.Find(old.parameterSetKey()) : -1;
        const BankEntry replaced = old.WithSource(record->file, record->name, record->number, record->bank);
        m_.list.Replace(entry, replaced.text());
        if (replaced.isWave()) {
            if (oldSet >= 0) {
                m_.waveSets.Rename(oldSet, replaced.parameterSetKey());
            } else {
                m_.waveSets.FindOrCreate(replaced.parameterSetKey(), m_.parameters);
            }
        } else {
            m_.waveSets.Remove(oldSet);
        }
        position = entry + 1;
        m_.changes.MarkChanged();
    }
    if (automatic()) {
        peers_.upload->UploadSelectedEntries();
    }
    RecordStep(peers_);
}

void VirtualBank::InstrumentRowActivated(const InstrumentChoice& choice) {
    if (m_.list.currentIndex() < 0) {
        return;
    }
    if (m_.list.selectedCount() > 0) {
        ReplaceEntries(choice);
    } else {
        AddEntries(choice, false);
    }
}

void VirtualBank::RefreshSlotIfAutomatic(const BankEntry& entry) {
    if (automatic()) {
        // A failure is ignored: the list changes in any case.
        talmiron_.AWEREFRESHINSTRUMENT(static_cast<int16_t>(entry.bank()),
                                       static_cast<int16_t>(entry.patch()));
    }
}

void VirtualBank::DeleteEntries() {
    StatusScope busy(m_.status, "Deleting Instruments");
    int position = 0;
    while (position < m_.list.count()) {
        if (!m_.list.selected(position)) {
            ++position;
            continue;
        }
        const BankEntry entry(m_.list.text(position));
        RefreshSlotIfAutomatic(entry);
        m_.waveSets.Remove(m_.waveSets.Find(entry.parameterSetKey()));
        m_.list.Remove(position);
        m_.changes.MarkChanged();
    }
    if (automatic()) {
        peers_.synthBanks->UpdateBankList(m_.bankCombo.selectedBank());
    }
    if (m_.list.empty()) {
        peers_.keyboard->SelectKeyboardInstrument(0, 0);
    } else {
        m_.list.setCurrentIndex(0);
        m_.list.setSelected(0, true);
    }
    RecordStep(peers_);
}

void VirtualBank::SetPatchIndex(int value) {
    const int current = m_.list.currentIndex();
    if (current < 0) {
        return;
    }
    const BankEntry old(m_.list.text(current));
    const BankEntry moved = old.WithPatch(value);
    if (!SlotFree(moved)) {
        return;
    }
    const int set = m_.waveSets.Find(old.parameterSetKey());
    RefreshSlotIfAutomatic(old);
    m_.list.Replace(current, moved.text());
    m_.waveSets.Rename(set, moved.parameterSetKey());
    m_.changes.MarkChanged();
    RecordStep(peers_);
    window_.RequestAutomaticUpload();
}

void VirtualBank::SetBankIndex(int value) {
    bool changed = false;
    for (int i = 0; i < m_.list.count(); ++i) {
        if (!m_.list.selected(i)) {
            continue;
        }
        const BankEntry old(m_.list.text(i));
        const auto moved = old.WithBank(value);
        if (!moved || !SlotFree(*moved)) {
            continue; // a text too short has no bank index to set
        }
        const int set = m_.waveSets.Find(old.parameterSetKey());
        RefreshSlotIfAutomatic(old);
        m_.list.Replace(i, moved->text());
        m_.waveSets.Rename(set, moved->parameterSetKey());
        m_.changes.MarkChanged();
        changed = true;
    }
    if (changed) {
        RecordStep(peers_);
        window_.RequestAutomaticUpload();
    }
}

void VirtualBank::CheckLoadedInstruments() {
    StatusScope busy(m_.status, "Check loaded instruments");
    bool changed = false;
    for (int i = 0; i < m_.list.count(); ++i) {
        const BankEntry entry(m_.list.text(i));
        std::array<char, kSlotNameCapacity + 1> name;
        name.fill(' ');
        name.back() = '\0';
        talmiron_.AWEGETUSERINSTRUMENT(static_cast<int16_t>(entry.bank()),
                                       static_cast<int16_t>(entry.patch()), name.data(), kSlotNameCapacity);
        name.back() = '\0';
        const std::string held = TrimBlanks(platform::ZeroCut(name.data()));
        const BankEntry marked = entry.WithMarker(held == entry.displayName() ? '+' : '-');
        if (marked.text() != entry.text()) {
            m_.list.Replace(i, marked.text());
            changed = true;
        }
    }
    // The bank panel's lines say which banks hold loaded entries: they were built from the old marks
    // (before a bank was cleared, or before the entries of a loaded bank were checked).
    if (changed) {
        peers_.synthBanks->UpdateBankList(m_.bankCombo.selectedBank());
    }
}

void VirtualBank::EntryChosen() {
    const int current = m_.list.currentIndex();
    if (current >= 0) {
        const BankEntry entry(m_.list.text(current));
        peers_.keyboard->SelectKeyboardInstrument(entry.patch(), entry.bank());
    }
}

void VirtualBank::EntryDoubleClicked() {
    if (!adding_ && m_.list.currentIndex() >= 0) {
        peers_.browser->ShowEntrySource();
    }
}

int VirtualBank::NextFreePatchIndex() const {
    if (m_.list.empty()) {
        return 0;
    }
    const int last = BankEntry(m_.list.text(m_.list.count() - 1)).patch();
    if (last < kLastIndex) {
        return last + 1;
    }
    std::array<bool, kLastIndex + 1> used{};
    for (int i = 0; i < m_.list.count(); ++i) {
        const int patch = BankEntry(m_.list.text(i)).patch();
        if (patch <= kLastIndex) {
            used[patch] = true;
        }
    }
    for (int patch = kLastIndex; patch >= 0; --patch) {
        if (!used[patch]) {
            return patch;
        }
    }
    return 0;
}

std::optional<int> VirtualBank::FreePatchIndex(int bank, int wanted) const {
    std::array<bool, kLastIndex + 1> held{};
    for (int i = 0; i < m_.list.count(); ++i) {
        const BankEntry entry(m_.list.text(i));
        const int patch = entry.patch();
        if (entry.bank() == bank && patch >= 0 && patch <= kLastIndex) {
            held[patch] = true;
        }
    }
    for (int patch = std::max(wanted, 0); patch <= kLastIndex; ++patch) {
        if (!held[patch]) {
            return patch;
        }
    }
    for (int patch = std::min(wanted, kLastIndex + 1) - 1; patch >= 0; --patch) {
        if (!held[patch]) {
            return patch;
        }
    }
    return std::nullopt;
}

std::string BankFullMessage(int bank) {
    return "Bank " + ThreeDigits(bank) + " is full: every patch index from 000 to 127 is taken !";
}

bool VirtualBank::SlotFree(const BankEntry& entry) const {
    const std::string_view key = entry.slotKey();
    for (int i = 0; i < m_.list.count(); ++i) {
        if (BankEntry(m_.list.text(i)).slotKey() == key) {
            return false;
        }
    }
    return true;
}

void VirtualBank::WaveParametersApplied() {
    m_.changes.MarkChanged();
    RecordStep(peers_);
    window_.RequestAutomaticUpload();
}

void VirtualBank::EntryShownOnMap(int entry) {
    m_.list.SelectAll(false);
    m_.list.setSelected(entry, true);
    m_.list.setCurrentIndex(entry);
    EntryChosen();
}

} // namespace kestravo
