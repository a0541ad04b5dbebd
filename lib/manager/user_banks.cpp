/*
 * Carries out bank, instrument, emulation and memory operations by packing the arguments into
 * manager records and passing them to ManagerRequest. SBWIN.INI serves as the memory between
 * calls: loading a bank records its path, and the refresh operations read that path back to load
 * the same file again. Bank 0 is special, since its content follows from the selected emulation
 * and not from a user file. Records and the text they point to live on the caller's stack, so they
 * are valid only during the request.
 */
#include "lib/manager/user_banks.h"

#include "contracts/emulations.h"
#include "lib/manager/manager_binding.h"
#include "lib/manager/protocol/manager_protocol.h"
#include "lib/manager/sbwin_settings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace talmiron {

namespace {
using manager_protocol::ManagerInstrumentRecord;
using manager_protocol::ManagerStringRecord;

constexpr uint32_t kNameBuffer = 50;
constexpr uint32_t kRefreshNameBuffer = 256;
// Sample memory is counted in 16-bit words, so 512 of them make 1024 bytes.
constexpr int32_t kWordsPerKilobyte = 512;
constexpr const char* kSynthesizerKey = contracts::sbwin::kEmulationKey;

intptr_t Address(const void* record) {
    return reinterpret_cast<intptr_t>(record);
}

// Numbers passed directly to the manager are widened without sign...
intptr_t Unsigned(int16_t value) {
    return static_cast<intptr_t>(static_cast<uint16_t>(value));
}

// ...except where the protocol says otherwise.
intptr_t Signed(int16_t value) {
    return static_cast<intptr_t>(value);
}

// The record borrows the string's characters, so the string must outlive the request and stay
// unchanged; a temporary would leave a dangling pointer. The length excludes the terminating zero.
ManagerStringRecord PathRecord(const std::string& path, uint32_t index) {
    return ManagerStringRecord{static_cast<uint32_t>(path.size()), const_cast<char*>(path.c_str()), index, 0};
}

ManagerInstrumentRecord SlotRecord(int16_t bank, int16_t instrument) {
    return ManagerInstrumentRecord{0, static_cast<uint16_t>(bank), static_cast<uint16_t>(instrument)};
}

// The caller receives at most what a zero-terminated name in the manager's buffer can hold, even
// when the manager filled the whole buffer without a terminating zero.
void CopyName(const char* buffer, size_t bufferSize, char* name, uint16_t capacity) {
    // Capacity 0 has to leave here, because there is no room even for the zero and capacity - 1
    // below would wrap around.
    if (name == nullptr || capacity == 0) {
        return;
    }
    const size_t length = strnlen(buffer, bufferSize - 1);
    // A 12-letter name with capacity 10 is cut to 9 letters plus the zero.
    const size_t copied = std::min<size_t>(length, capacity - 1u);
    std::memcpy(name, buffer, copied);
    name[copied] = '\0';
}

// The emulation is meaningful only when the result is 0; otherwise it may just be the initial 0.
struct BankZeroQuery {
    int32_t result;
    uint16_t emulation;
};

// Request 305 with a name buffer of `capacity` bytes.
BankZeroQuery QueryBankZero(char* buffer, uint32_t capacity) {
    ManagerStringRecord record{capacity, buffer, 0, 0};
    const int32_t result = ManagerRequest(kQueryBankZeroRequest, Address(&record), 0);
    return {result, record.emulation};
}

// Checks the range before indexing the key table, so an emulation number outside it gives the key
// "NONE".
const char* EmulationKey(uint16_t emulation) {
    return emulation < contracts::emulations::kCount ? contracts::emulations::kKeys[emulation] : "NONE";
}

int32_t RefreshBankZero() {
    char buffer[kRefreshNameBuffer] = {};
    const BankZeroQuery query = QueryBankZero(buffer, kRefreshNameBuffer);
    if (query.result != 0) {
        return query.result; // no emulation reported: switching to a guessed one would be wrong
    }
    // Picks an emulation that differs from the current one, so that the second request is a real
    // change and not a repeat: 0 goes to 1 and back, 2 goes to 0 and back. Only the result of the
    // switch back is returned.
    const uint16_t other = query.emulation == 0 ? 1 : 0;
    ManagerRequest(kSetEmulationRequest, other, 0);
    return ManagerRequest(kSetEmulationRequest, query.emulation, 0);
}

int32_t RefreshUserBank(int16_t bank) {
    const std::string path = ReadSbwinText(kUserBankSection, UserBankKey(bank));
    // The bank is cleared even when no path is recorded. The clear's result is returned only in
    // that case, as a load replaces it.
    int32_t result = ManagerRequest(kClearBankRequest, Unsigned(bank), 0);
    if (!path.empty()) {
        ManagerStringRecord record = PathRecord(path, 0);
        result = ManagerRequest(kLoadBankRequest, Unsigned(bank), Address(&record));
    }
    return result;
}
} // namespace

uint32_t QueryDram() {
    int32_t totalWords = 0;
    int32_t freeWords = 0;
    // The result is not checked: without a manager both cells keep their 0 and the function
    // returns 0. With 1048576 total words the high half becomes 2048 KB.
    ManagerRequest(kQueryDramRequest, Address(&totalWords), Address(&freeWords));
    const auto total = static_cast<uint16_t>(totalWords / kWordsPerKilobyte);
    const auto free = static_cast<uint16_t>(freeWords / kWordsPerKilobyte);
    return static_cast<uint32_t>(total) << 16 | free;
}

uint32_t QueryRefusal() {
    uint32_t neededWords = 0;
    uint32_t freeWords = 0;
    if (ManagerRequest(kQueryRefusalRequest, Address(&neededWords), Address(&freeWords)) != 0) {
        return 0;
    }
    constexpr uint32_t kWords = kWordsPerKilobyte;
    // Rounds the need up and the free memory down, so a shortage is not understated: 1025 needed
    // and 1023 free words give 3 KB and 1 KB, returned as 0x00030001. The cap at 0xFFFF keeps each
    // number within its own 16 bits.
    const uint32_t needed = std::min<uint32_t>(neededWords / kWords + (neededWords % kWords != 0 ? 1 : 0), 0xFFFF);
    const uint32_t free = std::min<uint32_t>(freeWords / kWords, 0xFFFF);
    return needed << 16 | free;
}

int32_t GetUserInstrument(int16_t bank, int16_t instrument, char* name, uint16_t capacity) {
    char buffer[kNameBuffer] = {};
    ManagerInstrumentRecord slot = SlotRecord(bank, instrument);
    ManagerStringRecord record{kNameBuffer, buffer, 0, 0};
    const int32_t result = ManagerRequest(kQueryInstrumentRequest, Address(&slot), Address(&record));
    // Copied even after a failure, so the caller's buffer ends up terminated; it holds "" if the
    // manager wrote nothing.
    CopyName(buffer, kNameBuffer, name, capacity);
    return result;
}

int32_t GetUserBank(int16_t bank, char* name, uint16_t capacity) {
    char buffer[kNameBuffer] = {};
    ManagerStringRecord record{kNameBuffer, buffer, 0, 0};
    const int32_t result = bank == 0
                               ? ManagerRequest(kQueryBankZeroRequest, Address(&record), 0)
                               : ManagerRequest(kQueryUserBankRequest, Unsigned(bank), Address(&record));
    // This index marks a bank without a name, so whatever text the buffer holds is dropped before
    // copying.
    if (record.index == manager_protocol::kBankWithoutName) {
        buffer[0] = '\0';
    }
    CopyName(buffer, kNameBuffer, name, capacity);
    return result;
}

int32_t LoadUserInstrument(int16_t bank, int16_t instrument, const char* path, int16_t source) {
    const std::string file = path != nullptr ? path : "";
    ManagerInstrumentRecord slot = SlotRecord(bank, instrument);
    // Widened through int32_t to keep the sign the protocol expects: a source with high byte 128
    // sets the upper 16 bits of the index too.
    ManagerStringRecord record = PathRecord(file, static_cast<uint32_t>(static_cast<int32_t>(source)));
    return ManagerRequest(kLoadInstrumentRequest, Address(&slot), Address(&record));
}

int32_t LoadUserBank(int16_t bank, const char* path) {
    const std::string file = path != nullptr ? path : "";
    // The path is recorded before the load and stays recorded if the load fails, so a later
    // RefreshBank tries the same file.
    if (IsRecordedBank(bank)) {
        WriteSbwinText(kUserBankSection, UserBankKey(bank), file);
    }
    ManagerStringRecord record = PathRecord(file, 0);
    return ManagerRequest(kLoadBankRequest, Unsigned(bank), Address(&record));
}

int32_t RefreshBank(int16_t bank) {
    return bank == 0 ? RefreshBankZero() : RefreshUserBank(bank);
}

int32_t RefreshInstrument(int16_t bank, int16_t instrument) {
    std::string path;
    if (bank == 0) {
        char buffer[kRefreshNameBuffer] = {};
        const BankZeroQuery query = QueryBankZero(buffer, kRefreshNameBuffer);
        if (query.result != 0) {
            return query.result; // without the emulation there is no file to reload from
        }
        path = ReadSbwinText(kAwe32Section, EmulationKey(query.emulation));
    } else {
        path = ReadSbwinText(kUserBankSection, UserBankKey(bank));
    }
    ManagerInstrumentRecord slot = SlotRecord(bank, instrument);
    // The slot's own number serves as the source number. For 0 to 127 the high byte is 0, which
    // selects that program in the file's lowest bank.
    ManagerStringRecord record = PathRecord(path, static_cast<uint32_t>(static_cast<int32_t>(instrument)));
    if (ManagerRequest(kLoadInstrumentRequest, Address(&slot), Address(&record)) == 0) {
        return 0;
    }
    // When the file cannot supply the instrument, the slot is cleared, and the caller gets the
    // result of the clear and not that of the failed load.
    return ManagerRequest(kClearInstrumentRequest, Signed(bank), Signed(instrument));
}

int32_t ClearUserBank(int16_t bank) {
    if (IsRecordedBank(bank)) {
        const std::string key = UserBankKey(bank);
        // Writes only when a path is recorded, so clearing a bank that has no entry does not
        // create an empty one.
        if (!ReadSbwinText(kUserBankSection, key).empty()) {
            WriteSbwinText(kUserBankSection, key, "");
        }
    }
    return ManagerRequest(kClearBankRequest, Unsigned(bank), 0);
}

int32_t SetEmulation(int16_t emulation) {
    if (emulation == -1) {
        // A missing key counts as emulation 0.
        emulation = static_cast<int16_t>(ReadSbwinInt(kAwe32Section, kSynthesizerKey, 0));
    }
    const int32_t result = ManagerRequest(kSetEmulationRequest, Unsigned(emulation), 0);
    // Only an accepted emulation is recorded, so a refused one does not become the choice that -1
    // brings back later.
    if (result == 0) {
        WriteSbwinText(kAwe32Section, kSynthesizerKey, std::to_string(emulation));
    }
    return result;
}

} // namespace talmiron
