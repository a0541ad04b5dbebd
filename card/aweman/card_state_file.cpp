/*
 * Turns card contents into lines of tab-separated text and back. ReadCardState takes the whole
 * file at once, checks its first line, then splits each further line with Fields and hands it to
 * ReadLine, which picks the case by the first field and the number of fields. FormatCardState
 * writes the same kinds of line in the order the reader depends on: a bank before its origin and
 * presets, a slot before its samples. A line that does not fit is dropped alone; only an
 * unreadable file or a wrong first line fails the whole read.
 */
#include "card/aweman/card_state_file.h"

#include "card/aweman/card_settings.h"
#include "platform/whole_file.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace card {

namespace {
// Compared whole with the first line, so changing it makes every state file written before
// unreadable.
constexpr const char* kHeader = "AWECARD\t1";
// Far more than 128 banks of 128 slots with long paths need; a larger file is no card state.
constexpr size_t kLargestStateFile = 64u << 20;

// Tabs and line breaks separate fields and lines, so one inside a name or path would shift every
// field after it or start a false line. A space takes its place.
std::string Clean(const std::string& text) {
    std::string cleaned = text;
    for (char& c : cleaned) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return cleaned;
}

// Keeps empty fields, because ReadLine goes by the count: "bank\t1\t500\t\tA.SBK" gives five
// fields with the fourth empty. Even an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The whole text must be the number: "12x", " 12" and "" all fail. Both bounds are inclusive, and
// value is written only on success, so a caller's default survives a bad field.
template <typename Number> bool ParseNumber(const std::string& text, Number& value, Number low, Number high) {
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// Reads fields 1 and 2 without looking at the count, so callers must test the number of fields
// first, as the conditions in ReadLine do.
bool ParseBankSlot(const std::vector<std::string>& fields, uint16_t& bank, uint16_t& slot) {
    return ParseNumber<uint16_t>(fields[1], bank, 0, kBankCount - 1) &&
           ParseNumber<uint16_t>(fields[2], slot, 0, kSlotCount - 1);
}

SlotContent* FindSlot(CardContents& contents, uint16_t bank, uint16_t slot);
void ReadSamples(const std::string& origin, const std::string& list, SlotContent& content);

void ReadLine(const std::vector<std::string>& fields, CardContents& contents) {
    const std::string& kind = fields[0];
    uint16_t bank = 0;
    uint16_t slot = 0;
    if (kind == "emulation" && fields.size() == 2) {
        // The result may be ignored: a bad number leaves the emulation as it was.
        ParseNumber<int>(fields[1], contents.emulation, 0, kEmulationCount - 1);
    } else if (kind == "effects" && fields.size() == 3) {
        uint16_t reverb = 0;
        uint16_t chorus = 0;
        // Both numbers must parse before either is stored, so a damaged line never changes just
        // one of the effects.
        if (ParseNumber<uint16_t>(fields[1], reverb, 0, kEffectTypeCount - 1) &&
            ParseNumber<uint16_t>(fields[2], chorus, 0, kEffectTypeCount - 1)) {
            contents.reverb = reverb;
            contents.chorus = chorus;
        }
    } else if (kind == "bank" && fields.size() == 5) {
        uint32_t words = 0;
        // Banks loaded from a file start at 1, so a "bank" line for bank 0 is skipped, as is one
        // without a path. The name may be empty.
        if (ParseNumber<uint16_t>(fields[1], bank, 1, kBankCount - 1) &&
            ParseNumber<uint32_t>(fields[2], words, 0, UINT32_MAX) && !fields[4].empty()) {
            BankContent& content = contents.banks[bank];
            content.words = words;
            content.name = fields[3];
            content.path = fields[4];
        }
    } else if (kind == "preset" && fields.size() == 4 && ParseBankSlot(fields, bank, slot)) {
        // Looked up with find, not [], so that a stray line creates no empty bank.
        if (auto found = contents.banks.find(bank);
            found != contents.banks.end() && found->second.HasFile()) {
            found->second.filePresets[slot] = fields[3];
        }
    } else if (kind == "slot" && fields.size() == 7 && ParseBankSlot(fields, bank, slot)) {
        // Filled aside and stored only when both numbers parse, so a damaged line leaves no half
        // slot behind.
        SlotContent content;
        content.name = fields[5];
        content.path = fields[6];
        if (ParseNumber<int32_t>(fields[3], content.source, INT32_MIN, INT32_MAX) &&
            ParseNumber<uint32_t>(fields[4], content.words, 0, UINT32_MAX)) {
            // Here [] is wanted: single slots can be loaded in a bank that has no file and
            // therefore no "bank" line. A repeated line replaces the whole slot, its samples
            // included.
            contents.banks[bank].slots[slot] = content;
        }
    } else if (kind == "origin" && fields.size() == 3) {
        // The file a bank was loaded from, as it was: after its "bank" line.
        if (ParseNumber<uint16_t>(fields[1], bank, 1, kBankCount - 1)) {
            if (auto found = contents.banks.find(bank); found != contents.banks.end() && found->second.HasFile()) {
                found->second.origin = fields[2];
            }
        }
    } else if (kind == "samples" && fields.size() == 5 && ParseBankSlot(fields, bank, slot)) {
        // The samples a slot holds: after its "slot" line.
        if (SlotContent* content = FindSlot(contents, bank, slot)) {
            ReadSamples(fields[3], fields[4], *content);
        }
    }
}

// Points into the contents, so it holds only while that slot stays in the map. Looking creates
// nothing.
SlotContent* FindSlot(CardContents& contents, uint16_t bank, uint16_t slot) {
    const auto found = contents.banks.find(bank);
    if (found == contents.banks.end()) {
        return nullptr;
    }
    const auto entry = found->second.slots.find(slot);
    return entry != found->second.slots.end() ? &entry->second : nullptr;
}

// "index:words" pairs separated by commas; a damaged list leaves the slot counted whole.
void ReadSamples(const std::string& origin, const std::string& list, SlotContent& content) {
    // Collected aside so that the slot changes only after the last pair has parsed: "3:100,7:250"
    // gives two samples, while "3:100,x" returns with the slot untouched. An empty list is valid
    // and means a slot known to hold no samples.
    std::vector<SampleUse> samples;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        // The last pair has no comma after it; the end of the list closes it, and start then
        // passes the end and stops the loop.
        if (comma == std::string::npos) {
            comma = list.size();
        }
        const std::string pair = list.substr(start, comma - start);
        const size_t colon = pair.find(':');
        SampleUse use;
        if (colon == std::string::npos ||
            !ParseNumber<uint32_t>(pair.substr(0, colon), use.index, 0, UINT32_MAX) ||
            !ParseNumber<uint32_t>(pair.substr(colon + 1), use.words, 0, UINT32_MAX)) {
            return;
        }
        samples.push_back(use);
        start = comma + 1;
    }
    // Without the file's identity the samples cannot be matched with those of other slots, so the
    // list is not kept.
    if (!origin.empty()) {
        content.origin = origin;
        content.samplesKnown = true;
        content.samples = std::move(samples);
    }
}
} // namespace

std::optional<CardContents> ReadCardState(const std::filesystem::path& file) {
    const auto text = platform::ReadRegularFile(file, kLargestStateFile);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        return std::nullopt;
    }
    // Starts from the defaults, which stay for whatever the file does not mention.
    CardContents contents;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (!fields.empty()) {
            ReadLine(fields, contents);
        }
    }
    return contents;
}

std::string FormatCardState(const CardContents& contents) {
    std::ostringstream out;
    out << kHeader << '\n';
    out << "emulation\t" << contents.emulation << '\n';
    out << "effects\t" << contents.reverb << '\t' << contents.chorus << '\n';
    for (const auto& [bank, content] : contents.banks) {
        // A bank without a file gets no "bank" line; its slots below are enough to bring it back.
        if (content.HasFile()) {
            out << "bank\t" << bank << '\t' << content.words << '\t' << Clean(content.name) << '\t'
                << Clean(content.path) << '\n';
            if (!content.origin.empty()) {
                out << "origin\t" << bank << '\t' << Clean(content.origin) << '\n';
            }
            for (const auto& [slot, name] : content.filePresets) {
                out << "preset\t" << bank << '\t' << slot << '\t' << Clean(name) << '\n';
            }
        }
        for (const auto& [slot, entry] : content.slots) {
            out << "slot\t" << bank << '\t' << slot << '\t' << entry.source << '\t' << entry.words << '\t'
                << Clean(entry.name) << '\t' << Clean(entry.path) << '\n';
            // Leaving the line out is how the reader learns that the samples are unknown. A known
            // but empty list is still written, with its tab, so the line keeps the five fields
            // ReadLine asks for.
            if (entry.samplesKnown && !entry.origin.empty()) {
                out << "samples\t" << bank << '\t' << slot << '\t' << Clean(entry.origin) << '\t';
                for (size_t i = 0; i < entry.samples.size(); ++i) {
                    out << (i == 0 ? "" : ",") << entry.samples[i].index << ':' << entry.samples[i].words;
                }
                out << '\n';
            }
        }
    }
    return out.str();
}

} // namespace card
