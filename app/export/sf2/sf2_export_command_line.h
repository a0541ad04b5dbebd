#pragma once
// kestravo --export-sf2 BANK.AWB OUT.SF2: the bank file exported as one SoundFont 2 file without a
// window. The bank is read as the program loads it (the SoundFont parameter table of KESTRAVO.DAT,
// the wave parameter sets); references that no longer exist are left out and named. Messages go to
// the error output; the exit code is 0 when the file was written with every entry, 1 when it was
// written without some, 2 when nothing was written.
#include <string>
#include <vector>

namespace kestravo {

inline constexpr const char* kExportSf2Option = "--export-sf2";

// `arguments` are the ones after the option: the bank file and the output, host or DOS paths.
int RunSf2ExportCommandLine(const std::vector<std::string>& arguments);

} // namespace kestravo
