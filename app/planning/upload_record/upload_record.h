#pragma once
// What the program put into each slot of the card: the entry (its slot, file, preset and number),
// the file as it stood at the load, the wave parameters of a WAV entry, and the name the card gave
// the slot right after. The card's free memory after the last walk goes with it: a card whose
// memory differs was changed behind the record, which then vouches for nothing.
//
// The record lives in the Windows directory beside the card's own state, so it describes the card
// it was written for; it is written whole after each walk and read again before the next one. A
// missing, damaged or unreadable record is an empty one: everything is uploaded.
#include "app/planning/upload_record/file_stamp.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kestravo {

inline constexpr const char* kUploadRecordFileName = "KESTRAVO.UPL";

struct SlotUpload {
    std::string entry;    // the entry's text with the marker "-"
    FileStamp stamp;      // its file when it was loaded
    std::string wave;     // a WAV entry's parameter values, "" for a SoundFont preset
    std::string cardName; // what the card reported for the slot after the load; never ""
    friend bool operator==(const SlotUpload&, const SlotUpload&) = default;
};

class UploadRecord {
public:
    using Slot = std::pair<int, int>; // bank, program

    static UploadRecord Read(const std::filesystem::path& file);
    // Written whole in the file's place; false (the old file kept) when it cannot be.
    bool Write(const std::filesystem::path& file) const;

    const SlotUpload* Find(int bank, int program) const;
    void Put(int bank, int program, SlotUpload upload);
    void Forget(int bank, int program);
    void Clear() { slots_.clear(); }
    const std::map<Slot, SlotUpload>& bySlot() const { return slots_; }

    // AWEQUERYDRAM after the last walk; nullopt when not known.
    std::optional<uint32_t> cardMemory;

private:
    std::map<Slot, SlotUpload> slots_;
};

// The record of the card the program binds: in the Windows directory.
std::filesystem::path UploadRecordFile();

// What an entry's slot holds compared with the entry.
enum class SlotState {
    Holds,       // exactly this entry, from the file as it is now
    NotUploaded, // the record knows nothing of the slot
    OtherUpload, // the slot holds another upload of the program (another entry, other parameters)
    FileChanged, // this entry, but its file changed on disk since (or is gone)
    SlotChanged, // the card names something else there now: another program changed it
    SlotLost,    // the card holds nothing there now: cleared or restarted without its state
};

// `wanted` is the entry as it is now (its stamp nullopt when the file cannot be found), `cardName`
// what the card reports for the slot now.
SlotState CompareSlot(const SlotUpload* recorded, const std::string& entryKey, const std::string& wave,
                      const std::optional<FileStamp>& stampNow, const std::string& cardName);

} // namespace kestravo
