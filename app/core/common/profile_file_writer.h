#pragma once
// Saving a whole profile file anew (a virtual bank, the FX sets): `writeAll(file)` writes its keys
// into a fresh file of this run alone, in a private temporary folder, batched into one flush. Only
// when every write succeeded does the content replace the target, through the platform's one replace
// (an unnamed temporary beside it, synced; a read-only target is refused), so a failed, concurrent
// or killed save leaves the old file or the new one and no other name beside it.
#include "platform/profile_document.h"

#include <functional>
#include <string>

namespace kestravo {

bool WriteProfileFileAnew(const std::string& dosPath,
                          const std::function<bool(const std::string& file)>& writeAll);

// The same replace for a file composed whole in memory: one pass, no profile write per key.
bool WriteProfileDocument(const std::string& dosPath, const platform::ProfileDocument& document);

} // namespace kestravo
