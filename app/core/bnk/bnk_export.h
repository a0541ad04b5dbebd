#pragma once
// The virtual bank written as a virtual bank file of the Linux SoundFont loader: one mapping line
// per entry, "program/bank of the font:patch/bank of the card:font name", the font as the host path
// the loader opens. Entries the loader cannot take (a WAV file, a font it cannot name) are told.
#include "app/core/bnk/bnk_import.h"

#include <string>
#include <vector>

namespace kestravo::bnk {

// The preset of the font an entry names.
Preset EntrySource(const std::string& entryText);

struct Export {
    std::string text;              // the whole file, lines ended by LF
    std::vector<std::string> left; // "<entry text> - <reason>" for each entry not written
};

Export BankFileText(const std::vector<std::string>& entries, const std::string& currentBankFile);

} // namespace kestravo::bnk
