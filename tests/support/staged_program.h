#pragma once
// A program of the build in a folder of its own, with the build's libraries beside it except those
// named: the program's folder as a machine without the card (or without its SysEx driver) has it.
// The program is hard-linked where the file system allows it (else copied), so that it takes the new
// folder as its own; the libraries are symbolic links.
#include <filesystem>
#include <set>
#include <string>

namespace testsupport {

// The staged program's path, or an empty path when the folder could not be laid out.
std::filesystem::path StageProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                   const std::set<std::string>& withoutLibraries);

} // namespace testsupport
