#pragma once
// Writing presets of several SoundFont files as one SoundFont 2 file (a virtual bank exported whole),
// as the library's export offers it: files named by DOS paths, a result per preset.
#include "lib/exports/talmiron.h"

#include <cstdint>

namespace soundfont {

enum class Sf2ExportResult : int16_t {
    Written = 0,
    CannotCreate = 1,   // the output file cannot be created or replaced
    WriteFailed = 2,    // writing failed part way; the old file (if any) stays
    NothingToWrite = 3, // no preset could be taken: nothing is written
};

// Per preset: 0 taken, 1 to 5 the SBK result code of reading its file, 6 no such preset (or one
// that plays nothing), 7 its file is a compressed SoundFont (SF3), whose samples are not copied.
inline constexpr int16_t kSf2PresetMissing = 6;
inline constexpr int16_t kSf2PresetCompressed = 7;

int16_t WriteSf2File(const char* outFile, const char* bankName, const AWESF2PRESET* presets, uint16_t count,
                     int16_t* results);

} // namespace soundfont
