#pragma once
// Which host file a profile function's file name means.
#include <filesystem>
#include <optional>

namespace platform::detail {

// A null or empty name means WIN.INI; a bare file name ("SBWIN.INI") lives in the Windows
// directory; a name beginning with "/" is a host path; anything else is a DOS path. Nullopt when the
// name cannot be a file (a drive that is not mapped).
//
// Resolving a DOS path without case looks at every folder on the way, which costs more than
// reading a key from a parsed file. So the host file of an existing file is remembered for a
// quarter of a second: within that time a new file whose name differs only in case, or a changed
// drive map, made by another program is not yet seen by the profile functions. Files written or
// deleted by this process are seen at once. A missing file is looked for on every call.
std::optional<std::filesystem::path> ProfileHostFile(const char* file);

} // namespace platform::detail
