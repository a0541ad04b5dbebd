#pragma once
// A virtual bank file of the Linux SoundFont loader read as entries of the virtual bank: every
// mapping line becomes the entry of its slot (the map preset is patch index and bank index, the
// source preset the instrument of the font), included files are read where they are included, and
// every line the virtual bank cannot hold is told with its reason, never dropped silently.
#include "app/core/bank/instrument_list.h"
#include "app/core/bank/sbk_file_finder.h"
#include "app/core/bnk/bnk_line.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestravo::bnk {

struct Notice {
    std::string file; // the name of the bank file that holds the line
    int line = 0;     // from 1
    std::string text; // the line as written
    std::string reason;

    bool operator==(const Notice&) const = default;
};

struct Import {
    std::vector<std::string> entries; // entry texts, in the order of the lines
    std::vector<Notice> notices;
    bool read = false; // false when the file itself could not be read
};

struct ImportSources {
    // Folders where a font or an included file named without a folder is looked for after the
    // bank file's own folder (the loader's search path).
    std::vector<std::filesystem::path> searchFolders;
    // The reference search for a font found nowhere (it may ask the user); null for none.
    SbkFileFinder* finder = nullptr;
    // The presets of a font (DOS path), for the names of entries whose line names none.
    std::function<InstrumentRecords(const std::string& font)> presets;
};

// The loader's own search path: $SFBANKDIR (folders split at ":") or the folders Debian installs
// banks and fonts into.
std::vector<std::filesystem::path> LoaderSearchFolders();

// The entry that holds one mapping line with its font, or in `reason` why none can: a preset
// standing for many ("*"), one key of a preset, a map preset outside the card's banks and slots
// (0 to 127), a source preset the entry cannot name (beyond program 127 or bank 255). The source
// preset's bank becomes the entry's source bank: "0/128:0/1:gm" plays the drum kit in bank 1.
struct EntryOrReason {
    std::string entry;
    std::string reason;
};
EntryOrReason EntryForMapping(const Line& mapping, const std::string& font, const std::string& name);

// The name of an entry: the font's name of the source preset (its bank and program), which the card
// reports once the entry is uploaded; else the words of its line (the loader ignores them); else
// "Preset <n>".
std::string EntryName(const Line& mapping, const InstrumentRecords& fontPresets);

Import ReadBankFile(const std::filesystem::path& hostFile, const ImportSources& sources);

// What the user is told about lines not taken: the count, then one line per notice (at most
// `shown`, then how many more).
std::string NoticesMessage(const std::string& bankFile, const std::vector<Notice>& notices,
                           size_t shown = 25);

} // namespace kestravo::bnk
