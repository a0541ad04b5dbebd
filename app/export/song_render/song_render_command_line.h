#pragma once
// kestravo --render BANK.AWB SONG.MID OUT.WAV (or OUT.FLAC): the song rendered through the bank
// without a window and without the running card. The bank is read as the program loads it; its
// reverb and chorus types are used. Messages go to the error output, the speed among them; the exit
// code is 0 when the file was written with every entry, 1 when it was written without some, 2 when
// nothing was written.
#include <string>
#include <vector>

namespace kestravo {

inline constexpr const char* kRenderOption = "--render";

// `arguments` are the ones after the option: the bank file, the song and the output.
int RunSongRenderCommandLine(const std::vector<std::string>& arguments);

} // namespace kestravo
