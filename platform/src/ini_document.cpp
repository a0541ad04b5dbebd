#include "platform/src/ini_document.h"

#include "platform/src/ascii_case.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <utility>

namespace platform::detail {

namespace {

std::optional<std::string_view> SectionNameOf(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    // The last "]" closes the name, so a section named after a host path with "]" in it reads back.
    const auto close = trimmed.rfind(']');
    return TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? trimmed.npos : close - 1));
}

// The key of a "key=value" line; comments (";"), blank lines and lines without "=" have none.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = TrimBlanks(trimmed.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return key;
}

std::string_view ValueOf(std::string_view line) {
    return TrimBlanks(line.substr(line.find('=') + 1));
}

bool IsBlank(std::string_view line) {
    return TrimBlanks(line).empty();
}

} // namespace

size_t NoCaseHash::operator()(std::string_view text) const {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsNoCase(a, b);
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    document.sections_.emplace_back();
    size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        if (const auto name = SectionNameOf(line)) {
            Section section;
            section.hasHeader = true;
            section.header = std::string(line);
            section.name = std::string(*name);
            document.sections_.push_back(std::move(section));
        } else {
            document.sections_.back().lines.emplace_back(line);
        }
    }
    if (document.sections_.front().lines.empty() && document.sections_.size() > 1) {
        document.sections_.erase(document.sections_.begin());
    }
    for (auto& section : document.sections_) {
        IndexKeys(section);
    }
    document.IndexSections();
    return document;
}

void IniDocument::IndexKeys(Section& section) {
    section.keys.clear();
    for (size_t i = 0; i < section.lines.size(); ++i) {
        if (const auto key = KeyOf(section.lines[i])) {
            section.keys.emplace(LowerAscii(*key), i);
        }
    }
}

void IniDocument::IndexSections() {
    lastSet_ = SIZE_MAX;
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].hasHeader) {
            sectionIndex_.emplace(LowerAscii(sections_[i].name), i);
        }
    }
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const {
    const auto found = sectionIndex_.find(TrimBlanks(section));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

IniDocument::Section* IniDocument::Find(std::string_view section) {
    return const_cast<Section*>(std::as_const(*this).Find(section));
}

std::optional<std::string_view> IniDocument::Value(std::string_view section, std::string_view key) const {
    const Section* found = Find(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto line = found->keys.find(TrimBlanks(key));
    if (line == found->keys.end()) {
        return std::nullopt;
    }
    return ValueOf(found->lines[line->second]);
}

std::vector<std::string_view> IniDocument::SectionNames() const {
    std::vector<std::string_view> names;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const auto& section = sections_[i];
        if (section.hasHeader && sectionIndex_.find(section.name)->second == i) {
            names.push_back(section.name);
        }
    }
    return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string_view> names;
    const Section* found = Find(section);
    if (found == nullptr) {
        return names;
    }
    for (size_t i = 0; i < found->lines.size(); ++i) {
        const auto key = KeyOf(found->lines[i]);
        if (key && found->keys.find(*key)->second == i) {
            names.push_back(*key);
        }
    }
    return names;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view keyName = TrimBlanks(key);
    // Writers set many keys of one section in a row: the section of the last Set is tried first.
    Section* target =
        lastSet_ < sections_.size() && EqualsNoCase(sections_[lastSet_].name, TrimBlanks(section))
            ? &sections_[lastSet_]
            : Find(section);
    if (target == nullptr) {
        // A blank line between sections, as the files of other writers have.
        if (!sections_.empty() && !sections_.back().lines.empty() &&
            !IsBlank(sections_.back().lines.back())) {
            sections_.back().lines.emplace_back();
        }
        Section created;
        created.hasHeader = true;
        created.name = std::string(TrimBlanks(section));
        created.header = "[" + created.name + "]";
        sections_.push_back(std::move(created));
        sectionIndex_.emplace(LowerAscii(sections_.back().name), sections_.size() - 1);
        target = &sections_.back();
    }
    lastSet_ = static_cast<size_t>(target - sections_.data());
    const auto existing = target->keys.find(keyName);
    if (existing != target->keys.end()) {
        std::string& line = target->lines[existing->second];
        std::string replaced = std::string(*KeyOf(line)) + "=" + std::string(value);
        if (replaced == line) {
            return false;
        }
        line = std::move(replaced);
        return true;
    }
    size_t at = target->lines.size();
    while (at > 0 && IsBlank(target->lines[at - 1])) {
        --at;
    }
    std::string line;
    line.reserve(keyName.size() + 1 + value.size());
    line.append(keyName).append(1, '=').append(value);
    target->lines.insert(target->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    target->keys.emplace(std::string(keyName), at);
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    Section* target = Find(section);
    if (target == nullptr) {
        return false;
    }
    const std::string lowerKey = LowerAscii(TrimBlanks(key));
    const auto before = target->lines.size();
    std::erase_if(target->lines, [&lowerKey](const std::string& line) {
        const auto lineKey = KeyOf(line);
        return lineKey && EqualsNoCase(*lineKey, lowerKey);
    });
    if (target->lines.size() == before) {
        return false;
    }
    IndexKeys(*target);
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    const std::string_view name = TrimBlanks(section);
    const auto before = sections_.size();
    std::erase_if(sections_, [name](const Section& candidate) {
        return candidate.hasHeader && EqualsNoCase(candidate.name, name);
    });
    if (sections_.size() == before) {
        return false;
    }
    IndexSections();
    return true;
}

std::string IniDocument::Serialize() const {
    size_t total = 0;
    for (const auto& section : sections_) {
        total += section.header.size() + 2;
        for (const auto& line : section.lines) {
            total += line.size() + 2;
        }
    }
    std::string text;
    text.reserve(total);
    for (const auto& section : sections_) {
        if (section.hasHeader) {
            text += section.header;
            text += "\r\n";
        }
        for (const auto& line : section.lines) {
            text += line;
            text += "\r\n";
        }
    }
    return text;
}

} // namespace platform::detail
