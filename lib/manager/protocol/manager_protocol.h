#pragma once
// The wire protocol between TALMIRON and the synthesizer manager (AWEMAN): the entry's signature,
// the message numbers and the three records. Shared with the simulated card, which answers them.
// Records are packed; addresses are pointer-sized.
#include <cstddef>
#include <cstdint>

namespace manager_protocol {

// AWEManager(connection, message, param1, param2): 0 success, any other value failure.
using ManagerEntry = int32_t (*)(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2);
inline constexpr const char* kModuleName = "AWEMAN.DLL";
inline constexpr const char* kEntryName = "AWEManager";

enum Message : uint16_t {
    kQueryDram = 308,       // param1, param2: addresses of the total and free cells (16-bit words)
    // param1, param2: addresses of the needed and free cells (16-bit words) of the last load that
    // was refused for want of sample memory; both 0 when the last load was not refused for that.
    kQueryRefusal = 309,
    kConnect = 901,         // param1: address of the cell that receives the connection handle
    kClose = 902,           // connection: the handle
    kGetEffects = 904,      // param1: ManagerEffectsRecord*
    kSetEffects = 905,      // param1: ManagerEffectsRecord*
    kQueryBankZero = 906,   // param1: ManagerStringRecord* (name, index, emulation filled)
    kSetEmulation = 907,    // param1: emulation number
    kLoadBank = 908,        // param1: bank, param2: ManagerStringRecord* holding the path
    kQueryUserBank = 909,   // param1: bank, param2: ManagerStringRecord* (name and index filled)
    kClearBank = 910,       // param1: bank
    kLoadInstrument = 911,  // param1: ManagerInstrumentRecord*, param2: ManagerStringRecord* (path, and
                            // the source number as index, below)
    kQueryInstrument = 912, // param1: ManagerInstrumentRecord*, param2: ManagerStringRecord* (name filled)
    kClearInstrument = 913, // param1: bank, param2: instrument
};

// `index` set to this by a bank query: the bank has no name.
inline constexpr uint32_t kBankWithoutName = 1;

// The `index` of a load request (911) is the caller's 16-bit source number widened with its sign:
// its low byte is the program inside the file, its high byte the bank of that preset. High byte 0 is
// what every caller has always sent, a plain program number: the preset of that program in the
// file's lowest bank. A high byte 1 to 255 names exactly that bank (128: drum kits, which makes the
// 16-bit number negative and sets the upper 16 bits of `index`). Readers take the low 16 bits only
// (soundfont/source_number.h reads them); callers make the number with AWE_SOURCE_NUMBER.
#pragma pack(push, 1)
struct ManagerStringRecord {
    uint32_t length; // path length without its zero, or the capacity of `text` for names
    char* text;
    uint32_t index;
    uint16_t emulation;
};

struct ManagerInstrumentRecord {
    uint16_t reserved;
    uint16_t bank;
    uint16_t instrument;
};

struct ManagerEffectsRecord {
    uint8_t reserved0[6];
    uint16_t mode;
    uint8_t reserved8[2];
    uint16_t reverb;
    uint16_t chorus;
    uint8_t reserved14[8];
};
#pragma pack(pop)

static_assert(sizeof(ManagerStringRecord) == 10 + sizeof(char*));
static_assert(sizeof(ManagerInstrumentRecord) == 6);
static_assert(sizeof(ManagerEffectsRecord) == 22);
static_assert(offsetof(ManagerEffectsRecord, mode) == 6);
static_assert(offsetof(ManagerEffectsRecord, reverb) == 10);
static_assert(offsetof(ManagerEffectsRecord, chorus) == 12);

} // namespace manager_protocol
