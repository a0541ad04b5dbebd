/*
 * Answers the manager's messages. Handle opens and closes connections itself, refuses any other
 * message from a connection that is not open, and passes the rest to Request. There the message
 * decides whether a parameter is a number or the address of a record, and the model does the work.
 * Results go back through the caller's records, with the return value telling whether they were
 * filled.
 */
#include "card/aweman/manager_dispatch.h"

#include "lib/manager/protocol/manager_protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace card {

namespace {
using namespace manager_protocol;

// A number passed directly; -1 (out of every range) when it does not fit an int.
int Number(intptr_t value) {
    // Where intptr_t has 64 bits, a plain cast would cut 4294967297 down to 1 and so name a real
    // bank or slot.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : -1;
}

// Only reinterprets the number; a null address stays null, and whoever uses the record must test
// for it.
template <typename Record> Record* RecordAt(intptr_t address) {
    return reinterpret_cast<Record*>(address);
}

// The whole path, never a cut one: its first part may name another file. A path the host cannot
// name finds no file.
bool ReadPath(const ManagerStringRecord* record, std::string& path) {
    if (record == nullptr || record->text == nullptr) {
        return false;
    }
    // The length limits the search for the zero, so a text that fills its buffer without one is
    // still read no further than length.
    path.assign(record->text, strnlen(record->text, record->length));
    return true;
}

// Copies at most the buffer's capacity, its zero included.
bool WriteName(ManagerStringRecord* record, const std::string& name) {
    if (record == nullptr || record->text == nullptr || record->length == 0) {
        return false;
    }
    // A length of 0 was refused above, so length - 1 cannot wrap. A buffer of 8 takes at most 7
    // characters and the zero.
    const size_t copied = std::min<size_t>(name.size(), record->length - 1);
    std::memcpy(record->text, name.data(), copied);
    record->text[copied] = '\0';
    return true;
}

// A bank in range but without a name is a success with an empty text; index is what tells it from
// a bank whose name is empty.
CardResult QueryBank(CardModel& model, int bank, ManagerStringRecord* record) {
    if (bank < 0 || bank >= kBankCount) {
        return kOutOfRange;
    }
    const auto name = model.BankName(bank);
    if (!WriteName(record, name.value_or(""))) {
        return kBadRecord;
    }
    record->index = name ? 0 : kBankWithoutName;
    return kSuccess;
}
} // namespace

int32_t ManagerDispatch::Handle(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2) {
    // Handled before the check for an open connection, because the caller has no number yet.
    if (message == kConnect) {
        auto* cell = RecordAt<uint32_t>(param1);
        if (cell == nullptr) {
            return kBadRecord;
        }
        // 0 is never given out as a connection: when the counter wraps, it goes on from 1.
        if (nextConnection_ == 0) {
            nextConnection_ = 1;
        }
        *cell = nextConnection_;
        open_.insert(nextConnection_++);
        return kSuccess;
    }
    if (open_.count(connection) == 0) {
        return kNotConnected;
    }
    if (message == kClose) {
        // The number is forgotten at once, so a second close gets kNotConnected.
        open_.erase(connection);
        return kSuccess;
    }
    return Request(message, param1, param2);
}

CardResult ManagerDispatch::Request(uint16_t message, intptr_t param1, intptr_t param2) {
    switch (message) {
    case kQueryDram: {
        auto* total = RecordAt<uint32_t>(param1);
        auto* free = RecordAt<uint32_t>(param2);
        // Both addresses are tested before either is written, so a refused request leaves the
        // caller's cells untouched.
        if (total == nullptr || free == nullptr) {
            return kBadRecord;
        }
        *total = model_.TotalWords();
        *free = model_.FreeWords();
        return kSuccess;
    }
    case kQueryRefusal: {
        auto* needed = RecordAt<uint32_t>(param1);
        auto* free = RecordAt<uint32_t>(param2);
        if (needed == nullptr || free == nullptr) {
            return kBadRecord;
        }
        // Fetched once, so that both numbers describe the same refusal.
        const MemoryRefusal refusal = model_.LastRefusal();
        *needed = refusal.neededWords;
        *free = refusal.freeWords;
        return kSuccess;
    }
    case kGetEffects: {
        auto* record = RecordAt<ManagerEffectsRecord>(param1);
        if (record == nullptr) {
            return kBadRecord;
        }
        record->reverb = model_.Reverb();
        record->chorus = model_.Chorus();
        return kSuccess;
    }
    case kSetEffects: {
        const auto* record = RecordAt<ManagerEffectsRecord>(param1);
        return record == nullptr ? kBadRecord : model_.SetEffectTypes(record->reverb, record->chorus);
    }
    case kQueryBankZero: {
        auto* record = RecordAt<ManagerStringRecord>(param1);
        const CardResult result = QueryBank(model_, 0, record);
        // Success means that WriteName found the record not null, so it can be written here.
        if (result == kSuccess) {
            record->emulation = static_cast<uint16_t>(model_.Emulation());
        }
        return result;
    }
    case kSetEmulation:
        return model_.SelectEmulation(Number(param1));
    case kLoadBank: {
        std::string path;
        return ReadPath(RecordAt<ManagerStringRecord>(param2), path) ? model_.LoadBank(Number(param1), path)
                                                                     : kBadRecord;
    }
    case kQueryUserBank:
        // Bank 0 has its own message, kQueryBankZero, which also reports the emulation.
        return param1 == 0 ? kOutOfRange
                           : QueryBank(model_, Number(param1), RecordAt<ManagerStringRecord>(param2));
    case kClearBank:
        return model_.ClearBank(Number(param1));
    case kLoadInstrument: {
        const auto* slot = RecordAt<ManagerInstrumentRecord>(param1);
        const auto* record = RecordAt<ManagerStringRecord>(param2);
        std::string path;
        // ReadPath also refuses a null record, which is why record->index can be read below. Here
        // index is input from the caller, while QueryBank writes it as a result.
        if (slot == nullptr || !ReadPath(record, path)) {
            return kBadRecord;
        }
        return model_.LoadInstrument(slot->bank, slot->instrument, path, static_cast<int32_t>(record->index));
    }
    case kQueryInstrument: {
        const auto* slot = RecordAt<ManagerInstrumentRecord>(param1);
        auto* record = RecordAt<ManagerStringRecord>(param2);
        if (slot == nullptr) {
            return kBadRecord;
        }
        // Looked up before the record is tested, so an unknown slot answers kOutOfRange even when
        // the record is null.
        const auto name = model_.InstrumentName(slot->bank, slot->instrument);
        if (!name) {
            return kOutOfRange;
        }
        return WriteName(record, *name) ? kSuccess : kBadRecord;
    }
    case kClearInstrument:
        return model_.ClearInstrument(Number(param1), Number(param2));
    default:
        return kUnknownMessage;
    }
}

} // namespace card
