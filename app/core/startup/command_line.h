#pragma once
// The command line of the program: the bank file to open at start, as a DOS path.
#include <string>
#include <vector>

namespace kestravo {

// The arguments joined by blanks form the path. A host path (one that begins with "/", or names an
// existing file relative to the working folder) becomes a DOS path through the drive map; a path
// that no drive covers is kept as the host path. "" when there are no arguments.
std::string CommandLineBankPath(const std::vector<std::string>& arguments);

} // namespace kestravo
