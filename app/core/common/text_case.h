#pragma once
// The text rules of names and list lines: DOS names compare without case (their upper-case form),
// and texts are taken without their leading and trailing blanks.
#include <string>
#include <string_view>

namespace kestravo {

std::string UpperCase(std::string_view text);
// The text without leading and trailing spaces (a tab stays part of it).
std::string TrimBlanks(std::string_view text);

} // namespace kestravo
