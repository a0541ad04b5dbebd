#pragma once
// The upload record kept up to date by the program's uploads, over the card as TALMIRON reports it:
// an entry's slot holds it when the record says the program loaded exactly this entry there, the
// file is unchanged since, the card names the slot as it did after the load, and the card's free
// memory is what it was after the last walk (else someone changed the card behind the record and
// the walk trusts none of it).
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/common/talmiron_api.h"
#include "app/planning/upload_record/upload_record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

// The entry as the record keys it: its text with the marker "-".
std::string UploadEntryKey(std::string_view entryText);
// A WAV entry's wave parameter values as one text ("" for a SoundFont preset).
std::string UploadWaveValues(const std::string& entryText, const WaveParameterSets& sets);
// What the card names a slot now ("" for an empty slot or a refused request).
std::string CardSlotName(const TalmironApi& talmiron, int bank, int program);
// How the slot of an entry drifted from its upload, for the slot map: the program's own changes of
// the entry's wave parameters are not drift.
SlotState EntryDrift(const UploadRecord& record, const std::string& entryText, const std::string& cardName,
                     FileStampLook& files);

class CardUploadLedger : public UploadLedger {
public:
    // `recordFile` empty: the record of the Windows directory (UploadRecordFile), found at each walk.
    CardUploadLedger(const TalmironApi& talmiron, const WaveParameterSets& waveSets,
                     std::filesystem::path recordFile = {});

    void WalkStarting() override;
    bool SlotHolds(const std::string& entryText) override;
    void Loading(const std::string& entryText) override;
    void Loaded(const std::string& entryText, bool loaded) override;
    void WalkEnded() override;
    // The program itself just changed the card (the bank panel's commands): the slots that no longer
    // hold their upload are forgotten, so the slot map shows no drift for them. The memory mark
    // stays as it was, so the next walk trusts nothing.
    void ForgetSlotsTheProgramChanged();

    // The walk that started last found the card changed behind the record.
    bool inDoubt() const { return inDoubt_; }
    const UploadRecord& record() const { return record_; }

private:
    std::filesystem::path File() const;
    // Writes the record; one that cannot be written is deleted.
    void Keep();

    const TalmironApi& talmiron_;
    const WaveParameterSets& waveSets_;
    std::filesystem::path recordFile_;
    UploadRecord record_;
    bool inDoubt_ = true;
    FileStampLook decisionLook_; // the files as this walk's decisions saw them
    // The entry being loaded, as it was before the load.
    std::optional<FileStamp> loadingStamp_;
    std::string loadingWave_;
};

} // namespace kestravo
