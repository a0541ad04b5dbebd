#pragma once
// DOS names compare without case: their upper-case form.
#include <string>
#include <string_view>

namespace kestravo {

std::string UpperCase(std::string_view text);

} // namespace kestravo
