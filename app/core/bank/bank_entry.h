#pragma once
// One entry of the virtual bank: its slot, load marker, source file, preset and name, read from its
// lstBank line once when the entry is made or read from a file, and its line, formatted once:
// "042:002 - C:\SND\PIANO.SBK/Grand Piano [042]"
//  patch ":" bank, blank, load marker, blank, file "/" name " [" instrument number "]".
// A preset of a file's bank other than 0 carries its source bank before the number:
// "000:002 - C:\SF2\GM.SF2/Standard [128:000]"; its last four characters are still the program, so
// files written for older versions read the same. An entry keeps its line exactly as it was made or
// read (AWB files, imports and edits may give lines of any shape): the list shows it and files store
// it unchanged, and every field of a damaged line (short, without "/", binary) is empty or zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

class BankEntry {
public:
    BankEntry() : BankEntry(std::string()) {}
    // The entry of a line as the list shows it and AWB files store it.
    explicit BankEntry(std::string text);
    // A new entry, load marker "-": "ppp:bbb - file/name [nnn]", or "[sss:nnn]" for a source bank.
    static BankEntry Make(int patch, int bank, std::string_view file, std::string_view name, int number,
                          int sourceBank = 0);
    // An "Instrument-List" value of an AWB file: a value of the old layout without bank index
    // ("000 - file/name [000]", its fifth character "-") gets `bank` after its patch index.
    static BankEntry FromStored(std::string_view value, int bank);
    static bool IsOldLayout(std::string_view value);

    // The line of lstBank and of the AWB file.
    const std::string& text() const { return text_; }
    // The digits before ":".
    int patch() const { return patch_; }
    // Positions 5 to 7.
    int bank() const { return bank_; }
    // Position 9, '-' or '+'; '\0' for a line too short to have one.
    char marker() const { return marker_; }
    bool loaded() const { return marker_ == '+'; }
    // From the eleventh character up to the first "/"; "" when there is no "/".
    const std::string& file() const { return file_; }
    // The file is a WAV entry's (wave parameters, conversion mode as the number).
    bool isWave() const { return wave_; }
    // The decimal value of the last four characters ("042]"): the preset's program, or a WAV
    // entry's conversion mode.
    int number() const { return number_; }
    // The bank of the source preset: the "sss" of a line ending in " [sss:nnn]", else 0.
    int sourceBank() const { return sourceBank_; }
    // What names the preset inside its file (AWE_SOURCE_NUMBER): the number itself for source bank
    // 0; nullopt for a preset whose bank or number cannot be named.
    std::optional<int16_t> sourceNumber() const;
    // A WAV file's name part in upper case; otherwise the trimmed text between the first "/" and
    // the number at the end; "" when there is no "/".
    const std::string& displayName() const { return displayName_; }
    // Positions 1 to 7: patch index, ":", bank index.
    std::string_view slotKey() const { return std::string_view(text_).substr(0, kSlotKeyLength); }
    // Positions 1 to 8 followed by the file: the name of the entry's wave parameter set.
    std::string parameterSetKey() const;

    // The same entry with another marker (a line too short to have one stays as it is).
    BankEntry WithMarker(char marker) const;
    // Another patch index: its three digits in place of the first three characters.
    BankEntry WithPatch(int patch) const;
    // Another bank index in positions 5 to 7; nullopt for a line too short to have them.
    std::optional<BankEntry> WithBank(int bank) const;
    // Another source (file, preset, name) on the same slot with the same marker.
    BankEntry WithSource(std::string_view file, std::string_view name, int number, int sourceBank = 0) const;
    // The same preset from a file that moved; the text before and after the file stays.
    BankEntry WithFile(std::string_view file) const;

    bool operator==(const BankEntry& other) const { return text_ == other.text_; }

private:
    static constexpr size_t kSlotKeyLength = 7;
    std::string text_;
    int patch_ = 0;
    int bank_ = 0;
    char marker_ = '\0';
    std::string file_;
    bool wave_ = false;
    int number_ = 0;
    int sourceBank_ = 0;
    std::string displayName_;
};

} // namespace kestravo
