#pragma once
// The virtual bank as one SoundFont 2 file: every entry at its slot (bank index as the preset's bank,
// patch index as its program), named as the entry's instrument; SBK and SF2 presets taken from their
// files, WAV entries converted as an upload converts them. Entries whose file is missing or cannot be
// read are left out and named in the report; nothing is written when nothing remains.
#include "app/core/common/talmiron_api.h"
#include "app/ui/wave_parameters/wave_conversion.h"

#include <string>
#include <vector>

namespace kestravo {

struct Sf2ExportReport {
    bool written = false;
    std::vector<std::string> leftOut; // entry texts
    // What to tell the user; "" when every entry was written.
    std::string message;
};

// The message of an export that could not write its file.
std::string Sf2CannotWriteMessage(const std::string& outFile);

class Sf2BankExport {
public:
    Sf2BankExport(const TalmironApi& talmiron, WaveConversion& waves) : talmiron_(talmiron), waves_(waves) {}

    // `bankName` becomes the file's INAM.
    Sf2ExportReport Export(const std::vector<std::string>& entries, const std::string& bankName,
                           const std::string& outFile);

private:
    const TalmironApi& talmiron_;
    WaveConversion& waves_;
};

} // namespace kestravo
