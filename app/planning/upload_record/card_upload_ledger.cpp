#include "app/planning/upload_record/card_upload_ledger.h"

#include "app/core/bank/bank_entry.h"

#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace kestravo {

namespace {

bool InCard(int bank, int program) {
    return bank >= 0 && bank < 128 && program >= 0 && program < 128;
}

// A file modified within a second of the moment it was looked at may be written again within the
// same tick of the file system's clock, under the same size and time: such a stamp proves nothing.
bool StillSettling(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t modified = stamp.modifiedSeconds * 1000000000 + stamp.modifiedNanoseconds;
    const int64_t looked = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return modified >= looked - 1000000000;
}

} // namespace

std::string UploadEntryKey(std::string_view entryText) {
    return BankEntry(std::string(entryText)).WithMarker('-').text();
}

std::string UploadWaveValues(const std::string& entryText, const WaveParameterSets& sets) {
    const BankEntry entry(entryText);
    if (!entry.isWave()) {
        return "";
    }
    const int position = sets.Find(entry.parameterSetKey());
    if (position < 0) {
        return "(no set)";
    }
    // Values are joined by a character none of them holds, so two different sets never give one text.
    std::string text;
    for (const std::string& value : sets.at(position).values) {
        text += value;
        text += '\x1f';
    }
    return text;
}

std::string CardSlotName(const TalmironApi& talmiron, int bank, int program) {
    char name[80] = {};
    if (talmiron.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(program), name,
                                      sizeof name) != 0) {
        return "";
    }
    return std::string(name, strnlen(name, sizeof name));
}

SlotState EntryDrift(const UploadRecord& record, const std::string& entryText, const std::string& cardName,
                     FileStampLook& files) {
    const BankEntry entry(entryText);
    const SlotUpload* recorded = record.Find(entry.bank(), entry.patch());
    if (recorded == nullptr) {
        return SlotState::NotUploaded; // without looking at the file
    }
    return CompareSlot(recorded, UploadEntryKey(entryText), recorded->wave, files.Of(entry.file()), cardName);
}

CardUploadLedger::CardUploadLedger(const TalmironApi& talmiron, const WaveParameterSets& waveSets,
                                   std::filesystem::path recordFile)
    : talmiron_(talmiron), waveSets_(waveSets), recordFile_(std::move(recordFile)) {}

std::filesystem::path CardUploadLedger::File() const {
    return recordFile_.empty() ? UploadRecordFile() : recordFile_;
}

void CardUploadLedger::WalkStarting() {
    record_ = UploadRecord::Read(File());
    decisionLook_ = {};
    inDoubt_ = !record_.cardMemory || *record_.cardMemory != talmiron_.AWEQUERYDRAM();
    if (inDoubt_) {
        // A slot outside this walk's scope could hold anything now: nothing of the record stays.
        record_.Clear();
    }
}

bool CardUploadLedger::SlotHolds(const std::string& entryText) {
    const BankEntry entry(entryText);
    const int bank = entry.bank();
    const int program = entry.patch();
    const SlotUpload* recorded = InCard(bank, program) ? record_.Find(bank, program) : nullptr;
    if (inDoubt_ || recorded == nullptr) {
        return false;
    }
    return CompareSlot(recorded, UploadEntryKey(entryText), UploadWaveValues(entryText, waveSets_),
                       decisionLook_.Of(entry.file()),
                       CardSlotName(talmiron_, bank, program)) == SlotState::Holds;
}

void CardUploadLedger::Loading(const std::string& entryText) {
    // Taken before the load: a file changed while it loads is then uploaded again next time.
    loadingStamp_ = StampOfDosFile(BankEntry(entryText).file());
    if (loadingStamp_ && StillSettling(*loadingStamp_)) {
        loadingStamp_.reset(); // uploaded again next time
    }
    loadingWave_ = UploadWaveValues(entryText, waveSets_);
}

void CardUploadLedger::Loaded(const std::string& entryText, bool loaded) {
    const BankEntry entry(entryText);
    const int bank = entry.bank();
    const int program = entry.patch();
    if (!InCard(bank, program)) {
        return;
    }
    const std::string name = loaded && loadingStamp_ ? CardSlotName(talmiron_, bank, program) : "";
    if (name.empty()) {
        record_.Forget(bank, program); // refused, or nothing to tell it by later
        return;
    }
    record_.Put(bank, program, {UploadEntryKey(entryText), *loadingStamp_, loadingWave_, name});
}

void CardUploadLedger::WalkEnded() {
    record_.cardMemory = talmiron_.AWEQUERYDRAM();
    Keep();
}

void CardUploadLedger::ForgetSlotsTheProgramChanged() {
    record_ = UploadRecord::Read(File());
    std::vector<UploadRecord::Slot> changed;
    for (const auto& [slot, upload] : record_.bySlot()) {
        if (CardSlotName(talmiron_, slot.first, slot.second) != upload.cardName) {
            changed.push_back(slot);
        }
    }
    if (changed.empty()) {
        return;
    }
    for (const auto& [bank, program] : changed) {
        record_.Forget(bank, program);
    }
    Keep();
}

void CardUploadLedger::Keep() {
    if (!record_.Write(File())) {
        // An old record must not outlive the slots this walk changed.
        std::error_code ignored;
        std::filesystem::remove(File(), ignored);
    }
}

} // namespace kestravo
