/*
 * Splits one line of a bank file into a Line and writes presets back as text. ParseLine cuts the
 * comment, takes the first word and decides by it: a keyword with an argument, or a mapping split
 * at ":" whose first two parts go through ParsePreset. The helpers pass views into the caller's
 * text, and only the strings stored in the Line are copies, so the result may outlive that text.
 * Errors are returned as the kind Malformed, not thrown.
 */
#include "app/core/bnk/bnk_line.h"

#include <charconv>
#include <vector>

namespace kestravo::bnk {

namespace {

constexpr int kLargestNumber = 65535;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text before its comment: a "#" at the start or after a blank.
std::string_view WithoutComment(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A "#" inside a word is kept: "gm#1.sf2" stays whole, while "gm.sf2 #1" is cut before the
        // "#".
        if (text[i] == '#' && (i == 0 || IsBlank(text[i - 1])))
            return text.substr(0, i);
    }
    return text;
}

// The first word and the rest, trimmed.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    return {text.substr(0, end), Trim(text.substr(end))};
}

std::optional<int> Number(std::string_view text) {
    if (text == "*")
        return kAny;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "12a" and an empty part are refused. "-1" is refused
    // as well and so cannot pass for kAny, which only "*" gives.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 ||
        value > kLargestNumber)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator is added even when empty: "0/" gives "0" and "", and the
    // empty part then fails in Number.
    parts.push_back(text.substr(start));
    return parts;
}

Line Malformed() {
    Line line;
    line.kind = Line::Kind::Malformed;
    return line;
}

} // namespace

std::optional<Preset> ParsePreset(std::string_view text) {
    const auto parts = Split(text, '/');
    if (parts.size() > 3)
        return std::nullopt;
    Preset preset;
    // The parts fill the fields in order, and those left out keep the defaults of Preset: "5"
    // becomes {5, 0, kAny}.
    int* fields[] = {&preset.preset, &preset.bank, &preset.key};
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto value = Number(parts[i]);
        if (!value)
            return std::nullopt;
        *fields[i] = *value;
    }
    return preset;
}

Line ParseLine(std::string_view text) {
    const std::string_view content = Trim(WithoutComment(text));
    if (content.empty())
        return {};
    const auto [word, rest] = FirstWord(content);
    // Keywords are compared with their case. "Default" is taken for a mapping and, having no ":",
    // ends as malformed.
    if (word == "default" || word == "include") {
        const auto [argument, ignored] = FirstWord(rest);
        if (argument.empty())
            return Malformed();
        Line line;
        line.kind = word == "default" ? Line::Kind::Default : Line::Kind::Include;
        (word == "default" ? line.font : line.file) = std::string(argument);
        return line;
    }
    // Only the first word is split, so a mapping holds no blanks and a ":" in the name after it
    // does no harm.
    const auto parts = Split(word, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return Malformed();
    const auto source = ParsePreset(parts[0]);
    const auto map = ParsePreset(parts[1]);
    if (!source || !map)
        return Malformed();
    Line line;
    line.kind = Line::Kind::Mapping;
    line.source = *source;
    line.map = *map;
    // "0:0/1" and "0:0/1:" both leave the font empty, which stands for a link.
    if (parts.size() == 3)
        line.font = std::string(parts[2]);
    line.name = std::string(rest);
    return line;
}

std::string PresetText(const Preset& preset) {
    auto number = [](int value) { return value == kAny ? std::string("*") : std::to_string(value); };
    std::string text = number(preset.preset) + "/" + number(preset.bank);
    // A key for all is left out, and ParsePreset fills it in again, so the text reads back as the
    // same preset.
    if (preset.key != kAny)
        text += "/" + number(preset.key);
    return text;
}

} // namespace kestravo::bnk
