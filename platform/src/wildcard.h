#pragma once
// DOS file patterns: "*" any run of characters, "?" one character, compared without case.
#include <string_view>

namespace platform::detail {

// "*.*" matches every name, as it did on DOS, also names without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// Any of the ";"-separated patterns (blanks around each ignored); an empty list matches everything.
bool MatchesAnyPattern(std::string_view name, std::string_view patterns);

} // namespace platform::detail
