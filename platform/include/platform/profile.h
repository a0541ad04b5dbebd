#pragma once
// INI profile files with the semantics of the classic Windows profile functions: sections and keys
// compared without case, the first of duplicates wins, values trimmed, a missing file or key gives
// the default; new sections and keys are appended in the order written, existing lines keep their
// place and case, CRLF is written and LF or CRLF read; "=" and ";" inside a value are part of it.
// `file` is a DOS path (resolved through paths.h), a bare file name (meaning the Windows
// directory; a null or empty name means WIN.INI) or a host path beginning with "/".
// A parsed file is kept and reused until the file changes on disk; every write replaces the file
// in one rename, so it is complete at all times. Writers in several processes take turns: each
// write (and each batch when it is written) reads the file again under an advisory lock on its
// folder, so no process writes back a copy without another's keys. The host file that a DOS name means is
// looked up again after this process writes or deletes a file, and at the latest a quarter second after the
// last look.
// Safe from any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Copies the trimmed value (or `def`) into `out` (at most size-1 characters plus a zero) and returns
// the characters copied. A null `section` lists the section names, a null `key` the keys of
// `section`, each zero-terminated with a final extra zero.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out,
                                 uint32_t size, const char* file);
// The leading decimal number of the value (blanks skipped, optional sign), else `def`.
int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t def, const char* file);
// A null `value` deletes the key, a null `key` deletes the section; all three null writes the held
// changes of open batches now. Returns false on failure, and for a section, key or value that
// holds a line break (it would break the line into lines of their own) or a blank key.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
// Writes into WIN.INI of the Windows directory.
bool WriteProfileString(const char* section, const char* key, const char* value);

// One reading of many keys of one file (a program's settings, a table read at start): the file's
// name is resolved once, when the reader is made, and the file on disk is looked at once, at the
// reader's first read; its later reads take the parsed copy, with this process's writes to it.
// What another program writes meanwhile is seen by the next reader (or profile function) made
// after the write. Reads as GetPrivateProfileString into a 512-character buffer (the profile text
// reader) and as GetPrivateProfileInt. Not for use by several threads at once.
class ProfileReader {
public:
    explicit ProfileReader(const char* file);
    std::string Text(const char* section, const char* key, const char* def) const;
    int32_t Int(const char* section, const char* key, int32_t def) const;

private:
    std::optional<std::filesystem::path> host_;
    mutable uint64_t seen_ = 0; // the copy of the file the reader has (profile_store.h)
};

// Forgets every parsed file (a batch's held changes stay); the next read parses the file again.
void ForgetCachedProfiles();

// While a batch is alive, writes are kept in memory (reads see them) and flushed once when the
// last batch ends. Batches are process-wide: one alive in any thread holds every write. To learn
// whether the held writes reached the disk, call WritePrivateProfileString(nullptr, nullptr,
// nullptr, nullptr) before the batch ends: it writes them and says whether all succeeded.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;
};

} // namespace platform
