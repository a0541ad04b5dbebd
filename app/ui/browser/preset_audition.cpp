/*
 * Loads one instrument record at a time into an empty slot of the card and has the keyboard play
 * that slot. The slot is searched for on the first Play and kept in slot_ for the later ones; a
 * set slot_ is what marks the audition as on. Load fills the slot as a wave or as a preset, and
 * GiveBack empties it after a failed load and at the end. The virtual bank is checked both when
 * the slot is picked and before End gives it back.
 */
#include "app/ui/browser/preset_audition.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "platform/text_helpers.h"

#include <array>
#include <set>

namespace kestravo {

namespace {
constexpr uint16_t kNameCapacity = 60;

// "ppp:bbb" of every entry of the virtual bank.
std::set<std::string> SlotsOfBank(const BankListModel& bankList) {
    std::set<std::string> slots;
    for (int i = 0; i < bankList.count(); ++i) {
        // The BankEntry lives only for this statement, so its key is stored as a string of its
        // own.
        slots.insert(std::string(BankEntry(bankList.text(i)).slotKey()));
    }
    return slots;
}

// True only when the card answers the query with 0 and the name is blank up to its first zero. A
// failed query counts as taken, so without an answer from the card no slot is chosen.
bool EmptyOnCard(const TalmironApi& talmiron, const PreviewSlot& slot) {
    std::array<char, kNameCapacity> name{};
    if (talmiron.AWEGETUSERINSTRUMENT(slot.bank, slot.program, name.data(), kNameCapacity) != 0) {
        return false;
    }
    // Ends the text even when a name fills all 60 bytes.
    name.back() = '\0';
    return TrimBlanks(platform::ZeroCut(std::string_view(name.data(), name.size()))).empty();
}
} // namespace

std::optional<PreviewSlot> FindPreviewSlot(const TalmironApi& talmiron, const BankListModel& bankList) {
    const std::set<std::string> used = SlotsOfBank(bankList);
    for (int bank = kLastIndex; bank >= kFirstPreviewBank; --bank) {
        for (int program = kLastIndex; program >= 0; --program) {
            const PreviewSlot slot{static_cast<int16_t>(bank), static_cast<int16_t>(program)};
            // The program comes first in the key: bank 127, program 5 is "005:127". This test is
            // needed beside the card's answer, since an entry may name a slot that the card still
            // shows empty.
            if (used.contains(ThreeDigits(program) + ":" + ThreeDigits(bank))) {
                continue;
            }
            if (EmptyOnCard(talmiron, slot)) {
                return slot;
            }
        }
    }
    return std::nullopt;
}

std::string AuditionMessage(AuditionResult result, const std::string& rowText, uint32_t refusal) {
    switch (result) {
    case AuditionResult::Playing:
        return {};
    case AuditionResult::NoFreeSlot:
        return "Audition needs an empty slot in the user banks " + std::to_string(kFirstPreviewBank) +
               " to 127 that the virtual bank does not use; there is none.";
    case AuditionResult::NotNamed:
        return "Could not audition " + rowText + ": its bank cannot be named to the card.";
    case AuditionResult::NotLoaded:
        break;
    }
    std::string text = "Could not audition " + rowText + ": the card did not take it.";
    if (refusal != 0) {
        // The high 16 bits are the KB needed, the low 16 bits the KB free: 0x02000080 reads as 512
        // KB needed and 128 KB free.
        text += "\n\nThe card's sample memory is full: it needs " + std::to_string(refusal >> 16) + " KB, " +
                std::to_string(refusal & 0xFFFF) + " KB are free.";
    }
    return text;
}

PresetAudition::PresetAudition(const TalmironApi& talmiron, const BankListModel& bankList, WaveEntryLoader& waves,
                               KeyboardControl& keyboard)
    : talmiron_(talmiron), bankList_(bankList), waves_(waves), keyboard_(keyboard) {}

PresetAudition::~PresetAudition() {
    // End may use the card, the bank list and the keyboard, so all three must outlive this object.
    End();
}

AuditionResult PresetAudition::Play(const InstrumentRecord& record) {
    if (!slot_) {
        slot_ = FindPreviewSlot(talmiron_, bankList_);
        if (!slot_) {
            return AuditionResult::NoFreeSlot;
        }
    }
    AuditionResult failure = AuditionResult::Playing;
    if (!Load(record, failure)) {
        GiveBack(); // what a refused load left in the slot goes
    }
    // Reached after a failed load too: the slot stays set aside, and the next row can be tried
    // without a new search.
    keyboard_.PlayAuditionSlot(slot_->program, slot_->bank);
    keyboard_.OpenKeyboard();
    return failure;
}

// Needs slot_ to be set. Sets `failure` on each path and returns true only when it is Playing.
bool PresetAudition::Load(const InstrumentRecord& record, AuditionResult& failure) {
    const BankEntry entry =
        BankEntry::Make(slot_->program, slot_->bank, record.file, record.name, record.number, record.bank);
    if (entry.isWave()) {
        failure = waves_.LoadWaveEntry(entry.text()) ? AuditionResult::Playing : AuditionResult::NotLoaded;
        return failure == AuditionResult::Playing;
    }
    const auto source = entry.sourceNumber();
    if (!source) {
        failure = AuditionResult::NotNamed;
        return false;
    }
    const bool loaded =
        talmiron_.AWELOADUSERINSTRUMENT(slot_->bank, slot_->program, record.file.c_str(), *source) == 0;
    failure = loaded ? AuditionResult::Playing : AuditionResult::NotLoaded;
    return loaded;
}

void PresetAudition::End() {
    if (!slot_) {
        return;
    }
    // An entry put on the slot meanwhile owns it now (its upload loaded it): it is left alone.
    if (!SlotsOfBank(bankList_).contains(ThreeDigits(slot_->program) + ":" + ThreeDigits(slot_->bank))) {
        GiveBack();
    }
    // Reset only now because GiveBack reads slot_. A second End, such as the destructor's, then
    // returns at once.
    slot_.reset();
    keyboard_.EndAuditionSlot();
}

void PresetAudition::GiveBack() {
    // These banks have no recorded file: the reload fails and the slot is cleared, as it was.
    talmiron_.AWEREFRESHINSTRUMENT(slot_->bank, slot_->program);
}

} // namespace kestravo
