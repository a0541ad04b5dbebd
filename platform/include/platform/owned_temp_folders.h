#pragma once
// Folders of one running process in the temporary directory, named "PREFIX-PID-XXXXXX" so that the
// folders of a process that was killed (kill -9, a crash) can be told from those of one that runs:
// the next start removes them, as every replacement removes the temporaries beside its target.
#include <filesystem>
#include <string>

namespace platform {

// A new folder made exclusively (mode 0700) in `folder`; empty when none could be made.
std::filesystem::path MakeOwnedTempFolder(const std::filesystem::path& folder, const std::string& prefix);
// Removes, with everything in them, the folders of `prefix` in `folder` whose process is gone.
void RemoveAbandonedTempFolders(const std::filesystem::path& folder, const std::string& prefix);

} // namespace platform
