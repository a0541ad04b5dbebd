/*
 * Reads a bank file and the files it includes into entry texts, with a notice for each line that
 * gives none. ReadBankFile makes one Reader, which walks the lines in order and goes down into an
 * include at the point where it stands. A mapping passes through the font search, the choice of a
 * name and EntryForMapping before it may claim its slot. The Reader's maps are shared by all
 * nested files, so a slot taken in one file is also taken in the others, and a font is searched
 * for once per folder and name.
 */
#include "app/core/bnk/bnk_import.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/text_case.h"
#include "platform/paths.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kestravo::bnk {

namespace fs = std::filesystem;

namespace {

constexpr int kLastIndex = 127;
constexpr int kLargestSourceBank = 255;
constexpr int kDeepestInclude = 16;
constexpr const char* kFontExtensions[] = {"", ".sf2", ".sbk", ".sf3"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The file `name` in `folder`, its case as the folder has it; "" when there is none.
fs::path FindIn(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // The exact name is tried first, so the folder is listed only when the case differs or the
    // file is absent.
    if (fs::is_regular_file(folder / name, error))
        return folder / name;
    // A name with a folder part gets only the exact test, since the listing below compares bare
    // file names.
    if (name.find('/') != std::string::npos)
        return {};
    const std::string wanted = Lower(name);
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (Lower(item.path().filename().string()) == wanted && item.is_regular_file(error))
            return item.path();
    }
    return {};
}

std::vector<std::string> ReadLines(const fs::path& file, bool& read) {
    std::ifstream in(file, std::ios::binary);
    // The state is taken right after opening; reading to the end sets the stream's fail bit, which
    // would make every file look unreadable.
    read = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the "\r" of a CR LF line end is still there and is
        // removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Holds the state of one import, so a new Reader is made for each bank file. It keeps only a
// reference to the sources, which must outlive it.
class Reader {
public:
    explicit Reader(const ImportSources& sources) : sources_(sources) {}

    Import Read(const fs::path& file) {
        Import result;
        result.read = ReadFile(file, 0, result);
        return result;
    }

private:
    struct Taken {
        std::string file;
        int line;
    };

    // Returns false only when the file cannot be opened. Bad lines become notices and reading goes
    // on with the next line. `depth` is 0 for the chosen file and grows by one with each include.
    bool ReadFile(const fs::path& file, int depth, Import& result) {
        bool read = false;
        const std::vector<std::string> lines = ReadLines(file, read);
        if (!read)
            return false;
        std::error_code error;
        // The file is marked as open while its lines are read, in canonical form so that different
        // spellings of one path compare equal. The mark is taken away at the end, so a file may be
        // included twice in a row but not from within itself.
        reading_.insert(fs::weakly_canonical(file, error));
        const std::string title = file.filename().string();
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line line = ParseLine(lines[n]);
            auto tell = [&](const std::string& reason) {
                // `title` is the file being read now, so a notice from an included file names that
                // file and counts its own lines from 1.
                result.notices.push_back({title, static_cast<int>(n + 1), lines[n], reason});
            };
            switch (line.kind) {
            case Line::Kind::Empty:
                break;
            case Line::Kind::Malformed:
                tell("not a line of a bank file");
                break;
            case Line::Kind::Default:
                tell("a default font: the virtual bank holds single presets, so the other presets of " +
                     line.font + " are not in it");
                break;
            case Line::Kind::Include:
                Include(file, line.file, depth, tell, result);
                break;
            case Line::Kind::Mapping:
                Map(line, file.parent_path(), title, static_cast<int>(n + 1), tell, result);
                break;
            }
        }
        reading_.erase(fs::weakly_canonical(file, error));
        return true;
    }

    // The tests for depth and for a file already open must come before ReadFile, as they are what
    // ends the recursion. A file at depth 16 can include no further one.
    template <typename Tell>
    void Include(const fs::path& from, const std::string& name, int depth, Tell& tell, Import& result) {
        const fs::path found = Find(from.parent_path(), name, {""});
        std::error_code error;
        if (found.empty()) {
            tell("the included file " + name + " was not found");
        } else if (depth >= kDeepestInclude || reading_.contains(fs::weakly_canonical(found, error))) {
            tell("the included file " + name + " includes itself");
        } else if (!ReadFile(found, depth + 1, result)) {
            tell("the included file " + name + " cannot be read");
        }
    }

    // The slot is claimed last, after the font was found and the entry made, so a rejected line
    // doesn't block a later line for the same slot. Among usable lines the first one wins.
    template <typename Tell>
    void Map(const Line& line, const fs::path& folder, const std::string& title, int number, Tell& tell,
             Import& result) {
        if (line.font.empty()) {
            tell("no font: a link to a preset loaded by other lines, which an entry cannot hold");
            return;
        }
        const std::string font = Font(line.font, folder);
        if (font.empty()) {
            tell("the font " + line.font + " was not found");
            return;
        }
        const auto [entry, reason] = EntryForMapping(line, font, EntryName(line, Presets(font)));
        if (!reason.empty()) {
            tell(reason);
            return;
        }
        const std::string slot(BankEntry(entry).slotKey());
        if (const auto taken = slots_.find(slot); taken != slots_.end()) {
            tell("the slot is taken by line " + std::to_string(taken->second.line) + " of " +
                 taken->second.file);
            return;
        }
        slots_[slot] = {title, number};
        result.entries.push_back(entry);
    }

    // A name starting with "/" is tested as it stands, without the search folders, added
    // extensions or a match in another case. For other names every extension is tried in one
    // folder before the next folder: "gm" finds gm.sf2 beside the bank file before a plain gm in a
    // search folder.
    fs::path Find(const fs::path& folder, const std::string& name,
                  std::initializer_list<const char*> extensions) {
        if (!name.empty() && name.front() == '/') {
            std::error_code error;
            return fs::is_regular_file(name, error) ? fs::path(name) : fs::path();
        }
        std::vector<fs::path> folders = {folder};
        folders.insert(folders.end(), sources_.searchFolders.begin(), sources_.searchFolders.end());
        for (const fs::path& place : folders) {
            for (const char* extension : extensions) {
                if (fs::path found = FindIn(place, name + extension); !found.empty())
                    return found;
            }
        }
        return {};
    }

    // The DOS path of a font, found once for all its lines; "" when it is found nowhere.
    std::string Font(const std::string& name, const fs::path& folder) {
        // The folder belongs to the key because the same name can mean another font in an included
        // file that lies elsewhere.
        const std::string key = folder.string() + "\n" + name;
        if (const auto known = fonts_.find(key); known != fonts_.end())
            return known->second;
        std::string dos;
        const fs::path found = Find(
            folder, name, {kFontExtensions[0], kFontExtensions[1], kFontExtensions[2], kFontExtensions[3]});
        if (!found.empty()) {
            dos = platform::DosPathFor(found).value_or("");
        } else if (sources_.finder != nullptr) {
            // The reference search looks for the file by its name; a name without extension is a
            // SoundFont 2 font, the loader's first choice.
            const bool hasExtension = fs::path(name).has_extension();
            const auto where = platform::DosPathFor(folder / (hasExtension ? name : name + ".sf2"));
            if (where)
                dos = sources_.finder->FindSbkFile(*where);
        }
        // An empty result is stored too, so the reference search, which may ask the user, runs
        // once for a missing font and not for each of its lines.
        fonts_[key] = dos;
        return dos;
    }

    // Calls the source once per font and keeps the records; without a source the list is empty.
    // The reference stays valid while other fonts are added, because a std::map doesn't move its
    // elements.
    const InstrumentRecords& Presets(const std::string& font) {
        auto known = presets_.find(font);
        if (known == presets_.end())
            known =
                presets_.emplace(font, sources_.presets ? sources_.presets(font) : InstrumentRecords{}).first;
        return known->second;
    }

    const ImportSources& sources_;
    std::map<std::string, std::string> fonts_;
    std::map<std::string, InstrumentRecords> presets_;
    // From slot key to the line that took it first, for the notice on a later line.
    std::map<std::string, Taken> slots_;
    // The chosen file and the chain of includes now being read, not every file read so far.
    std::set<fs::path> reading_;
};

} // namespace

std::vector<fs::path> LoaderSearchFolders() {
    std::vector<fs::path> folders;
    // A variable that is set and not empty replaces the standard folders and doesn't add to them.
    // Empty pieces are skipped: "/a::/b" gives two folders.
    if (const char* configured = std::getenv("SFBANKDIR"); configured != nullptr && *configured != '\0') {
        std::stringstream list(configured);
        for (std::string folder; std::getline(list, folder, ':');) {
            if (!folder.empty())
                folders.emplace_back(folder);
        }
        return folders;
    }
    return {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/local/lib/sfbank"};
}

EntryOrReason EntryForMapping(const Line& mapping, const std::string& font, const std::string& name) {
    const Preset& source = mapping.source;
    const Preset& map = mapping.map;
    // The "*" test has to come first: kAny is -1 and would pass the upper limits below. Those need
    // no lower limit, as ParsePreset gives no other negative number.
    if (source.preset == kAny || source.bank == kAny || map.preset == kAny || map.bank == kAny)
        return {"", "\"*\" stands for many presets; an entry holds one"};
    if (source.key != kAny || map.key != kAny)
        return {"", "one key of a preset; an entry holds a whole preset"};
    if (map.bank > kLastIndex)
        return {"", "bank " + std::to_string(map.bank) + " is not one of the card's banks 0 to 127"};
    if (map.preset > kLastIndex)
        return {"", "preset " + std::to_string(map.preset) + " is not one of a bank's slots 0 to 127"};
    if (source.preset > kLastIndex)
        return {"", "the font's preset " + std::to_string(source.preset) + " is beyond 127"};
    // An entry names its preset to the card by bank and program in a byte each.
    if (source.bank > kLargestSourceBank)
        return {"", "the font's bank " + std::to_string(source.bank) + " is beyond 255"};
    // The place on the card goes in before the preset of the font. For "0/128:0/1:gm" that is
    // patch 0 and bank 1, then program 0 and source bank 128.
    return {BankEntry::Make(map.preset, map.bank, font, name, source.preset, source.bank).text(), ""};
}

std::string EntryName(const Line& mapping, const InstrumentRecords& fontPresets) {
    // The font's name first: the check of loaded instruments compares it with what the card holds.
    for (const InstrumentRecord& record : fontPresets) {
        // Number and bank must both match, since a font can hold the same program in several
        // banks, such as 0/0 and 0/128. A record with an empty name is passed over.
        if (record.number == mapping.source.preset && record.bank == mapping.source.bank &&
            !record.name.empty())
            return record.name;
    }
    if (!mapping.name.empty())
        return mapping.name;
    return "Preset " + std::to_string(mapping.source.preset);
}

Import ReadBankFile(const fs::path& hostFile, const ImportSources& sources) {
    return Reader(sources).Read(hostFile);
}

std::string NoticesMessage(const std::string& bankFile, const std::vector<Notice>& notices, size_t shown) {
    // The count covers all notices, also those beyond `shown`: 30 notices with the default of 25
    // give "30 lines of", 25 lines and "... and 5 more".
    std::string text = std::to_string(notices.size()) + (notices.size() == 1 ? " line of " : " lines of ") +
                       bankFile + " could not become entries of the virtual bank:";
    for (size_t i = 0; i < notices.size() && i < shown; ++i) {
        const Notice& n = notices[i];
        text += "\n" + n.file + " " + std::to_string(n.line) + ": " + TrimBlanks(n.text) + " - " + n.reason;
    }
    if (notices.size() > shown)
        text += "\n... and " + std::to_string(notices.size() - shown) + " more";
    return text;
}

} // namespace kestravo::bnk
