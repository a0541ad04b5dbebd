#pragma once
// INI profile files with the semantics of the classic Windows profile functions.
// `file` is a DOS path (resolved through paths.h), a bare file name (meaning the Windows
// directory) or a host path beginning with "/".
#include <cstdint>
#include <string>

namespace platform {

// Copies the trimmed value (or `def`) into `out` (at most size-1 characters plus a zero) and returns
// the characters copied. A null `section` lists the section names, a null `key` the keys of
// `section`, each zero-terminated with a final extra zero.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out,
                                 uint32_t size, const char* file);
// The leading decimal number of the value (blanks skipped, optional sign), else `def`.
int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t def, const char* file);
// A null `value` deletes the key, a null `key` deletes the section. Returns false on failure.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
// Writes into WIN.INI of the Windows directory.
bool WriteProfileString(const char* section, const char* key, const char* value);

// While a batch is alive, writes are kept in memory and flushed once when the last batch ends.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;
};

} // namespace platform
