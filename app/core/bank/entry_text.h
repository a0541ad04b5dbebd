#pragma once
// Values read back from a virtual bank entry text ("000:002 - C:\SND\PIANO.SBK/Piano [000]").
#include <string>
#include <string_view>

namespace kestravo {

// The source file: from the eleventh character up to the first "/"; "" when there is no "/".
std::string EntryFile(std::string_view entryText);
// True when the path ends in ".WAV", compared in upper case.
bool IsWavFile(std::string_view path);
bool IsSbkFile(std::string_view path);
std::string UpperCase(std::string_view text);

} // namespace kestravo
