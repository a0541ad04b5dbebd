#pragma once
// The folders that hold the program's own modules, searched before the Windows directory: the
// application directory, and for an installed copy (no $KESTRAVO_HOME) its library folder too.
#include <filesystem>
#include <vector>

namespace platform::detail {

std::vector<std::filesystem::path> ProgramFolders();

} // namespace platform::detail
