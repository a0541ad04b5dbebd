#pragma once
// The virtual bank entry text, the model of one lstBank line, and every value read back from it:
// "042:002 - C:\SND\PIANO.SBK/Grand Piano [042]"
//  patch ":" bank, blank, load marker, blank, file "/" name " [" instrument number "]".
// A preset of a file's bank other than 0 carries its source bank before the number:
// "000:002 - C:\SF2\GM.SF2/Standard [128:000]". Its last four characters are still the program,
// so the columns every reader uses stay where they are; entries of bank 0 are written as always.
// Every reader accepts any text (short, without "/", binary) and gives an empty or zero value then.
#include "text_case.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

inline constexpr int kLastIndex = 127; // patch and bank indexes are 0 to 127

// Three decimal digits with leading zeros ("007"); the value is clamped to 0 to 999 first.
std::string ThreeDigits(int value);
// The decimal number at the start of a text (leading blanks skipped); 0 when there is none.
int LeadingNumber(std::string_view text);

// A new entry: "ppp:bbb - file/name [nnn]", load marker "-"; with a source bank other than 0
// "ppp:bbb - file/name [sss:nnn]".
std::string MakeEntryText(int patch, int bank, std::string_view file, std::string_view name, int number,
                          int sourceBank = 0);
// The source part of an entry text: "file/name [nnn]" or "file/name [sss:nnn]".
std::string EntrySourceText(std::string_view file, std::string_view name, int number, int sourceBank = 0);

// The digits before ":".
int EntryPatchIndex(std::string_view entryText);
// Positions 5 to 7.
int EntryBankIndex(std::string_view entryText);
// The decimal value of the last four characters ("042]").
int EntryInstrumentNumber(std::string_view entryText);
// The bank of the source preset: the "sss" of a text ending in " [sss:nnn]", else 0.
int EntrySourceBank(std::string_view entryText);
// What names the entry's preset inside its file (AWE_SOURCE_NUMBER): the instrument number itself
// for source bank 0; nullopt for a preset whose bank or number cannot be named.
std::optional<int16_t> EntrySourceNumber(std::string_view entryText);
// The source file: from the eleventh character up to the first "/"; "" when there is no "/".
std::string EntryFile(std::string_view entryText);
// A WAV file's name part in upper case; otherwise the trimmed text between the first "/" and the
// last six characters (ten with a source bank); "" when there is no "/".
std::string EntryDisplayName(std::string_view entryText);
// Positions 1 to 7: patch index, ":", bank index.
std::string EntrySlotKey(std::string_view entryText);
// Positions 1 to 8 followed by the file: the name of the entry's wave parameter set.
std::string EntryParameterSetKey(std::string_view entryText);
// The load marker, position 9 ('-' or '+'); '\0' for a text too short to have one.
char EntryMarker(std::string_view entryText);
// The text with `marker` at position 9 (a text too short to have one is returned unchanged).
std::string WithMarker(std::string_view entryText, char marker);

// An "Instrument-List" value of the old layout without bank index ("000 - file/name [000]", its
// fifth character "-") with `bank` inserted after the patch index; other values unchanged.
bool IsOldLayout(std::string_view value);
std::string FromOldLayout(std::string_view value, int bank);

// True when the path names a WAV entry's file: ".WAV" or another audio file that becomes one
// (audio_import/wave_for_converter.h); ".SBK", ".SF2" or ".SF3": a SoundFont bank; ".AWB". Compared
// in upper case.
bool IsWavFile(std::string_view path);
bool IsSbkFile(std::string_view path);
bool IsAwbFile(std::string_view path);

} // namespace kestravo
