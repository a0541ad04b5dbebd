#pragma once
// Audition: the current row of lstInstr played on the virtual keyboard before it is added to the
// virtual bank. The row's preset (or a WAV file, converted as an upload converts it) is loaded into
// a preview slot; the keyboard plays that slot while the audition is on, and when it ends the slot
// is given back as it was and the keyboard plays its own instrument again. Nothing of the virtual
// bank changes.
//
// The preview slot is the last slot, counting down from bank 127 slot 127 over the banks 127 to 99,
// that the card shows empty and no entry of the virtual bank names. An empty slot is what the
// bank panel shows as unused, and it is given back exactly by reloading it from its bank's file
// recorded in SBWIN.INI, which the program never records for these banks: the slot is cleared
// again (in a bank loaded whole, its file's preset would come back). A slot that holds a preset is
// never taken, since the card tells its name but not where it came from.
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/instrument_list.h"
#include "app/core/common/keyboard_control.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/talmiron_api.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestravo {

struct PreviewSlot {
    int16_t bank = 0;
    int16_t program = 0;
    bool operator==(const PreviewSlot&) const = default;
};

inline constexpr int kFirstPreviewBank = 99; // banks below may have a file recorded in SBWIN.INI

// The slot chosen as described above; nullopt when there is none (or no card to ask).
std::optional<PreviewSlot> FindPreviewSlot(const TalmironApi& talmiron, const BankListModel& bankList);

enum class AuditionResult {
    Playing,      // the row is in the preview slot and the keyboard plays it
    NoFreeSlot,   // no slot could be set aside; the audition is off
    NotLoaded,    // the card did not take the row; the audition stays on with the slot emptied
    NotNamed,     // a preset whose bank cannot be named to the card
};
// The message for the user; "" for Playing. `refusal` is AWEQUERYREFUSAL's answer.
std::string AuditionMessage(AuditionResult result, const std::string& rowText, uint32_t refusal);

class PresetAudition {
public:
    PresetAudition(const TalmironApi& talmiron, const BankListModel& bankList, WaveEntryLoader& waves,
                   KeyboardControl& keyboard);
    ~PresetAudition(); // ends an audition that is on
    PresetAudition(const PresetAudition&) = delete;
    PresetAudition& operator=(const PresetAudition&) = delete;

    // Loads `record` into the preview slot, setting the slot aside first when the audition is off;
    // the keyboard opens and plays the slot.
    AuditionResult Play(const InstrumentRecord& record);
    // Gives the slot back as it was and has the keyboard play its own instrument; nothing when off.
    void End();

    bool on() const { return slot_.has_value(); }
    std::optional<PreviewSlot> slot() const { return slot_; }

private:
    bool Load(const InstrumentRecord& record, AuditionResult& failure);
    void GiveBack();

    const TalmironApi& talmiron_;
    const BankListModel& bankList_;
    WaveEntryLoader& waves_;
    KeyboardControl& keyboard_;
    std::optional<PreviewSlot> slot_;
};

} // namespace kestravo
