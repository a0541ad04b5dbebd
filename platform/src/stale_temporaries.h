#pragma once
// The names of replacement temporaries (".NAME.PID.N.tmp" beside NAME) and the removal of those
// left by processes that no longer run (killed while their temporary had a name).
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace platform::detail {

std::filesystem::path TemporaryName(const std::filesystem::path& destination, pid_t pid, unsigned serial);
// Removes the temporaries of `destination` whose process is gone. Every replacement does it: one
// reading of the folder costs far less than the sync of the new file.
void RemoveStaleTemporaries(const std::filesystem::path& destination);
// True when no process `pid` runs any more (never for this process).
bool ProcessGone(pid_t pid);

} // namespace platform::detail
