#pragma once
// The instrument records of a sound file: the rows of the browser's instrument list lstInstr and the
// sources of new virtual bank entries. Built from an AWB file's entries, an SBK file's preset headers
// or the conversion modes a WAV file accepts.
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestravo {

struct InstrumentRecord {
    int16_t number = 0;     // the entry's instrument number: preset number, conversion mode, or the
                            // instrument number of a stored entry
    int16_t listNumber = 0; // shown at the start of the line; "Add Entries with index" takes it as patch
    std::string file;       // full DOS path of the source file
    std::string name;
    uint16_t bank = 0;      // the source preset's bank (of an AWB entry: its source bank)
    bool bankShown = false; // the file holds presets of several banks: the line shows the bank

    bool operator==(const InstrumentRecord&) const = default;
};
using InstrumentRecords = std::vector<InstrumentRecord>;

// The lstInstr line: the list number as three digits, " - ", the name; where the file holds several
// banks the bank comes first: "128:000 - Standard".
std::string InstrumentLine(const InstrumentRecord& record);
// The record of a lstInstr line: the first whose list number is the number at the start of the line
// (with a bank shown: whose bank and list number are the line's); nullptr when there is none.
const InstrumentRecord* RecordForLine(const InstrumentRecords& records, std::string_view line);
// Whether a lstInstr line shows the preset of an entry's source bank and instrument number (a line
// without a bank: its number alone).
bool LineShowsPreset(std::string_view line, int sourceBank, int number);

// The name of a conversion mode 0 to 11 ("44 KHz - Stereo" ... "11 KHz - Right"); "" for others.
std::string ConversionModeName(int mode);

// The records of a file by its type (the upper-cased last four characters of the path): an AWB
// file's first 128 entries (old-layout entries get `selectedBank`), an SBK file's presets, a WAV
// file's accepted conversion modes; no records for any other type or an unreadable file.
// Shows "Load SBK Patches" in the status line meanwhile.
InstrumentRecords LoadInstrumentList(const std::string& file, const TalmironApi& talmiron, StatusLine& status,
                                     int selectedBank);

// The presets of a "phdr" chunk, every record up to the terminal one; `file` goes into each record.
InstrumentRecords PresetRecords(std::span<const uint8_t> presetHeaders, const std::string& file);

} // namespace kestravo
