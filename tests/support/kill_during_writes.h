#pragma once
// kill -9 at random moments of a writer process, again and again, for the writes that must leave
// the old file or the new one and nothing else.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Starts `kills` writer processes one after another; each calls write(1), write(2), ... until it
// is killed after a few milliseconds. After each kill `complete` says whether the file is whole
// (the old or a new version). Returns how many checks found it not whole.
int KillWhileWriting(int kills, const std::function<void(int round)>& write,
                     const std::function<bool()>& complete);

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
// The same without the temporaries that the platform's replace names ".NAME.PID.N.tmp" for a moment
// before it renames them: the next write of NAME removes those of processes that were killed.
std::vector<std::string> NamesInBesidesReplaceTemporaries(const std::filesystem::path& folder);

} // namespace testsupport
