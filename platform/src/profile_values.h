#pragma once
// How the profile functions turn a stored value (or its absence) into what the caller gets: one
// place for GetPrivateProfileString, GetPrivateProfileInt, ProfileReader and ProfileDocument reads.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::detail {

// The buffer of the profile text reader.
inline constexpr uint32_t kProfileTextBuffer = 512;

// The default loses its trailing blanks, as with the classic functions.
std::string_view ProfileDefault(const char* def);
// A value ends at its first zero byte: callers take it as a zero-terminated text, and that is all
// any writer can store again.
std::string_view UpToZero(std::string_view value);
// Copies `text` as the classic functions do: cut to size-1 characters, always zero-terminated.
uint32_t CopyProfileText(std::string_view text, char* out, uint32_t size);
// GetPrivateProfileInt of a value: its leading decimal number (blanks skipped, optional sign); an
// empty value gives the default, a value that does not start with a number counts as 0.
int32_t ProfileInt(std::optional<std::string_view> value, int32_t def);

} // namespace platform::detail
