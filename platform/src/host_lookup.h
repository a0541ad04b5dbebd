#pragma once
// Finding one name inside a host folder the way DOS would: exactly first, then without case.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::detail {

// The entry of `folder` called `name`: the exact name when it exists, else the entry whose name
// equals `name` without case. When several entries match without case (host folders may hold
// "Piano.sbk" and "PIANO.SBK"), the first in byte order wins ("PIANO.SBK" before "Piano.sbk"), so the
// choice never depends on the order in which the host lists the folder.
std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& folder, std::string_view name);

// Counts the files this process has written, replaced or deleted through the platform layer. A
// name remembered at an earlier count is looked up again, so the process sees its own changes at
// once, even when the host's file times are too coarse to tell two changes apart.
void NoteOwnFileChange();
uint64_t OwnFileChanges();

// Follows symbolic links.
bool IsRegularFile(const std::filesystem::path& path);

} // namespace platform::detail
