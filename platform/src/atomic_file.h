#pragma once
// Replacing a file so that it is always complete on disk: the new text goes to a temporary file in
// the same folder, which then takes the old file's place in one rename.
#include <filesystem>
#include <string_view>

namespace platform::detail {

// Keeps the old file's permissions (a new file gets the usual ones); a symbolic link is followed,
// so the file it points to is replaced, not the link. False, with the old file untouched, on error.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

} // namespace platform::detail
