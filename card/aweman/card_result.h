#pragma once
// The card's answers to the manager's messages: 0 success, anything else a failure.
#include <cstdint>

namespace card {

enum CardResult : int32_t {
    kSuccess = 0,
    kUnknownMessage = 1,
    kNotConnected = 2,
    kBadRecord = 3,      // a record or cell address is missing
    kOutOfRange = 4,     // bank, instrument, emulation or effect type number
    kUnreadableFile = 5, // missing, unreadable or damaged SBK file
    kNoSuchPreset = 6,   // the file holds no preset of that number
    kMemoryFull = 7,     // the samples do not fit into the free sample memory
    kInternalFailure = 8,
    kStateNotSaved = 9,  // the card state file could not be written: the change was not made
};

} // namespace card
