#pragma once
// Reading a whole file that something outside may have put in place of the expected one: only a
// regular file is read (never a named pipe, a device or a folder, and nothing waits for a writer),
// and only up to a size that the caller names.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// nullopt when the file is missing, no regular file (links followed), larger than `limit` bytes or
// unreadable.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t limit);

} // namespace platform
