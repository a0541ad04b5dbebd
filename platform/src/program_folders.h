#pragma once
// The folders that hold the program's own modules, searched before the Windows directory: the
// program's own folder (the executable's, or an installed copy's library folder) first, as the host
// system searched the program's folder first, then the application directory ($KESTRAVO_HOME).
#include <filesystem>
#include <vector>

namespace platform::detail {

std::vector<std::filesystem::path> ProgramFolders();

} // namespace platform::detail
