#pragma once
// Small text helpers shared by the readers of INI, data and MIDI texts of the whole system.
#include <string>
#include <string_view>

namespace platform {

// Spaces and tabs: the blanks of INI files and of names users type.
inline constexpr std::string_view kBlanks = " \t";
// The text without its leading and trailing `blanks`; the one trimmer of the whole system.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = kBlanks);
// Reads through GetPrivateProfileString into a 512-character buffer.
std::string ReadProfileText(const char* section, const char* key, const char* def, const char* file);
// The n-th field (from 0) split at `separator`, blanks trimmed; "" when there are fewer fields.
std::string Field(std::string_view text, int n, char separator);
// The text without every occurrence of `c`.
std::string RemoveChar(std::string_view text, char c);
// The text before its first zero character.
std::string ZeroCut(std::string_view text);
// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);
// The part after the last "\" or ":", the whole text when there is none.
std::string FileTitle(std::string_view path);
// A folder and a name joined with one "\" ("C:\" and "PIANO.SBK" give "C:\PIANO.SBK", as do "C:" or
// "C:\SBK" and their names with one "\" between).
std::string JoinDosPath(std::string_view folder, std::string_view name);

} // namespace platform
