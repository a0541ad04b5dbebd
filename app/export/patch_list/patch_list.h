#pragma once
// The Cakewalk instrument definition (.INS) of one card bank: the names the synthesizer holds for
// instruments 0 to 127 as a patch name list, every line ended by CR LF.
#include "app/core/common/talmiron_api.h"

#include <string>
#include <vector>

namespace kestravo {

struct PatchName {
    int instrument;
    std::string name;
};

// "<file title of the bank file> Bank <bank>": "DRUMS.AWB Bank 1", "new Bank 0".
std::string PatchListTitle(const std::string& currentBankFile, int bank);

// The named instruments of a card bank, in ascending order: each name as the synthesizer service
// reports it, cut at its first zero and without leading and trailing blanks; empty names are left out.
std::vector<PatchName> ReadPatchNames(const TalmironApi& talmiron, int bank);

// Today in the system's short date form (the locale's date, which the program takes from the
// environment when it starts).
std::string TodayShortDate();

// The whole file: the nine heading lines, then "<instrument>=<name>" for each name.
std::string PatchListText(const std::string& title, const std::string& date,
                          const std::vector<PatchName>& names);

// The instrument definition that follows the patch names when the user asks a sequencer to switch
// banks by itself: the instrument named by the title selects its bank by controller 0 alone
// ("BankSelMethod=1", which makes the bank number the controller's value) and names the programs
// of that bank with the list above. Lines ended by CR LF.
std::string BankSelectDefinitionText(const std::string& title, int bank);

} // namespace kestravo
