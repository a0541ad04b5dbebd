#pragma once
// The parsed INI files of the process: each file is parsed once and reused until it changes on
// disk (another size, time or file); writes replace the file atomically, or wait in memory while
// a batch is open. One lock guards everything, so the profile functions are safe from any thread.
#include "ini_document.h"

#include <filesystem>
#include <functional>

namespace platform::detail {

// `read` gets the document, or nullptr when the file does not exist or cannot be read.
void ReadProfile(const std::filesystem::path& file, const std::function<void(const IniDocument*)>& read);
// `edit` changes the document (an empty one for a new file) and says whether it changed. False
// when the file cannot be written.
bool EditProfile(const std::filesystem::path& file, const std::function<bool(IniDocument&)>& edit);

void BeginProfileBatch();
void EndProfileBatch();
// Writes every held change now; false when one of the files could not be written.
bool FlushProfiles();
// Forgets every parsed file that has no held changes.
void ForgetParsedProfiles();

} // namespace platform::detail
