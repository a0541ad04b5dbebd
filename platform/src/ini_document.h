#pragma once
// One INI file in memory: its lines as they were read, indexed by section and key. Lookups compare
// without case and the first of duplicate sections or keys wins; edits change only the lines they
// concern, so every other line (comments, lines without "=", stray bytes) is written back as read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::detail {

// Names hashed and compared without case, looked up as they are given (no lower-case copy per lookup).
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using NoCaseIndex = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;

class IniDocument {
public:
    // LF and CRLF line ends are both read.
    static IniDocument Parse(std::string_view text);

    // The trimmed value of `key` in the first section called `section`.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    // Distinct section names and the distinct keys of one section, in file order.
    std::vector<std::string_view> SectionNames() const;
    std::vector<std::string_view> KeyNames(std::string_view section) const;

    // Each returns whether the document changed. A new section goes to the end of the file, a new
    // key after the last line of its section; an existing key keeps its line and the case of its name.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    // The file's text with CRLF line ends.
    std::string Serialize() const;

private:
    struct Section {
        bool hasHeader = false; // false only for the lines before the first section
        std::string header;
        std::string name;
        std::vector<std::string> lines;
        NoCaseIndex keys; // key -> its first line
    };

    const Section* Find(std::string_view section) const;
    Section* Find(std::string_view section);
    static void IndexKeys(Section& section);
    void IndexSections();

    std::vector<Section> sections_;
    NoCaseIndex sectionIndex_;  // name -> first section
    size_t lastSet_ = SIZE_MAX; // the section of the last Set (the first of its name), or none
};

} // namespace platform::detail
