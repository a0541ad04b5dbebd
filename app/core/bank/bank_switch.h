#pragma once
// WM_USER_LOADBANK (6024): the SysEx driver asks for a bank file. Its lParam is the address of the
// file's path in the memory of the party that called AWENOTIFYLOADBANK.
#include "app/core/common/talmiron_api.h"

#include <cstdint>
#include <string>

namespace kestravo {

// The path read through AWEUTILGETCHAR, position 0, 1, 2, ... until it answers 0, and at most as
// many characters as its 16-bit position can reach. "" for an empty text or no address.
std::string BankSwitchPath(const TalmironApi& talmiron, intptr_t value);

} // namespace kestravo
