#pragma once
// The parsed INI files of the process: each file is parsed once and reused until it changes on
// disk (another size, time or file); writes replace the file atomically, or wait in memory while
// a batch is open. One lock guards everything, so the profile functions are safe from any thread;
// each write reads the file afresh under a lock that writers in other processes take too, so no
// process writes back a copy that misses another's change.
#include "platform/src/ini_document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::detail {

// `read` gets the document, or nullptr when the file does not exist or cannot be read.
void ReadProfile(const std::filesystem::path& file, const std::function<void(const IniDocument*)>& read);
// The same for one reader of many keys: `seen` (0 at its first read) tells which copy of the file
// the reader last had. While the kept copy is still that one, it is read without looking at the
// file on disk; a copy changed since (a write of this process, a newer copy read by another
// reader) is read as it is. A reader therefore looks at the disk once, at its first read.
void ReadProfile(const std::filesystem::path& file, uint64_t& seen,
                 const std::function<void(const IniDocument*)>& read);
// One write of the profile functions, kept as a value so that a batch can apply it again to the
// file as it is on disk when the batch is written.
struct ProfileEdit {
    std::string section;
    std::optional<std::string> key;   // none: delete the section
    std::optional<std::string> value; // none: delete the key

    // Whether the document changed.
    bool ApplyTo(IniDocument& document) const;
};

// Applies `edit` to the file (an empty document for a new file). False when the file cannot be
// written.
bool EditProfile(const std::filesystem::path& file, const ProfileEdit& edit);

void BeginProfileBatch();
void EndProfileBatch();
// Writes every held change now; false when one of the files could not be written.
bool FlushProfiles();
// Forgets every parsed file that has no held changes.
void ForgetParsedProfiles();

} // namespace platform::detail
