#pragma once
// An export must never write over what it reads: the output is refused when it is the same file
// (device and inode, whatever the spelling or link) as the bank file or any entry's file.
#include <optional>
#include <string>
#include <vector>

namespace kestravo {

// The input (as named: the bank file or an entry's file) that `outFile` is, nullopt when none.
// Paths are DOS paths or host paths; an output that does not exist yet is no input.
std::optional<std::string> OutputIsAnInput(const std::string& outFile, const std::string& bankFile,
                                           const std::vector<std::string>& entries);

// "C:\G.AWB is one of the files the export reads: choose another file for the SoundFont 2 file !"
std::string OutputIsAnInputMessage(const std::string& input);

} // namespace kestravo
