/*
 * Keeps the upload record as a text file and judges a slot against it. The file is a header line,
 * an optional memory line and one tab-separated line for each slot; Write and SlotLine must agree
 * on the order of its fields. Read drops what it cannot parse instead of failing, because an
 * unknown slot only costs another upload. CompareSlot then works on one recorded slot and the
 * present state its caller gathered.
 */
#include "app/planning/upload_record/upload_record.h"

#include "platform/file_replace.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

namespace kestravo {

namespace {

// Read compares the whole line, so changing this text makes it treat every record written before
// as empty.
constexpr const char* kHeader = "KESTRAVO upload record 1";
// Far above 128 x 128 slots of long paths; a larger file is not a record.
constexpr size_t kMostBytes = 64u << 20;

// Empty fields are kept: "a", tab, tab, "b" gives three fields. A SoundFont preset has an empty
// wave field, and its line would otherwise come out one field short.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The whole text must be a number that fits the type: "12x", "+5" and, for an unsigned type, "-1"
// all fail. After a failure the value may still have been written, as 12 is for "12x", so callers
// must drop it.
template <class Number> bool Parse(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

// A field the line format can carry: no tab and no line end.
bool Writable(const std::string& text) {
    return text.find_first_of("\t\r\n") == std::string::npos;
}

// Only the wave field may be empty. An empty card name could not be told from a lost slot later,
// so such a line is refused.
std::optional<std::pair<UploadRecord::Slot, SlotUpload>> SlotLine(const std::vector<std::string>& f) {
    if (f.size() != 11 || f[0] != "slot") {
        return std::nullopt;
    }
    int bank = -1;
    int program = -1;
    SlotUpload upload;
    if (!Parse(f[1], bank) || !Parse(f[2], program) || bank < 0 || bank > 127 || program < 0 ||
        program > 127 || !Parse(f[3], upload.stamp.device) || !Parse(f[4], upload.stamp.inode) ||
        !Parse(f[5], upload.stamp.size) || !Parse(f[6], upload.stamp.modifiedSeconds) ||
        !Parse(f[7], upload.stamp.modifiedNanoseconds) || f[8].empty() || f[10].empty()) {
        return std::nullopt;
    }
    upload.cardName = f[8];
    upload.wave = f[9];
    upload.entry = f[10];
    return std::make_pair(UploadRecord::Slot{bank, program}, std::move(upload));
}

} // namespace

UploadRecord UploadRecord::Read(const std::filesystem::path& file) {
    UploadRecord record;
    const auto bytes = platform::ReadRegularFile(file, kMostBytes);
    if (!bytes) {
        return record;
    }
    // Every line ends with a line end: a last line without one was cut short and is not read.
    const std::string& text = *bytes;
    size_t start = 0;
    bool header = true;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        // Only the line feed is cut off, so a carriage return would stay in the last field, or
        // make the header differ.
        const std::string line = text.substr(start, end - start);
        if (header) {
            if (line != kHeader) {
                return record;
            }
            header = false;
            continue;
        }
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() == 2 && fields[0] == "memory") {
            // Parsed into a local first, so a damaged number leaves the card's memory unknown
            // rather than half read.
            uint32_t memory = 0;
            if (Parse(fields[1], memory)) {
                record.cardMemory = memory;
            }
        } else if (auto slot = SlotLine(fields)) {
            // When two lines name the same slot, the later one wins.
            record.slots_[slot->first] = std::move(slot->second);
        }
        // Any other line is damage: its slot stays unknown, so it is uploaded.
    }
    return record;
}

bool UploadRecord::Write(const std::filesystem::path& file) const {
    std::ostringstream out;
    out << kHeader << "\n";
    if (cardMemory) {
        out << "memory\t" << *cardMemory << "\n";
    }
    for (const auto& [slot, upload] : slots_) {
        // A tab inside a name would make 12 fields of 11, and a line end would split the line in
        // two.
        if (!Writable(upload.entry) || !Writable(upload.cardName) || !Writable(upload.wave)) {
            continue; // not kept: uploaded again next time
        }
        const FileStamp& s = upload.stamp;
        out << "slot\t" << slot.first << "\t" << slot.second << "\t" << s.device << "\t" << s.inode << "\t"
            << s.size << "\t" << s.modifiedSeconds << "\t" << s.modifiedNanoseconds << "\t" << upload.cardName
            << "\t" << upload.wave << "\t" << upload.entry << "\n";
    }
    return platform::ReplaceFile(file, out.str());
}

// The pointer refers into the record: a Put on the same slot changes what it shows, and Forget or
// Clear leaves it dangling.
const SlotUpload* UploadRecord::Find(int bank, int program) const {
    const auto found = slots_.find({bank, program});
    return found == slots_.end() ? nullptr : &found->second;
}

void UploadRecord::Put(int bank, int program, SlotUpload upload) {
    slots_[{bank, program}] = std::move(upload);
}

void UploadRecord::Forget(int bank, int program) {
    slots_.erase({bank, program});
}

std::filesystem::path UploadRecordFile() {
    return platform::WindowsDirectoryHost() / kUploadRecordFileName;
}

// The first difference found decides, so the order of the tests matters: the program's own record,
// then the card, then the file. A cleared slot whose file changed as well is reported as SlotLost,
// not FileChanged.
SlotState CompareSlot(const SlotUpload* recorded, const std::string& entryKey, const std::string& wave,
                      const std::optional<FileStamp>& stampNow, const std::string& cardName) {
    if (recorded == nullptr) {
        return SlotState::NotUploaded;
    }
    if (recorded->entry != entryKey || recorded->wave != wave) {
        return SlotState::OtherUpload;
    }
    // Tested before the names are compared, since a recorded name is never empty and a lost slot
    // would otherwise count as SlotChanged.
    if (cardName.empty()) {
        return SlotState::SlotLost;
    }
    if (cardName != recorded->cardName) {
        return SlotState::SlotChanged;
    }
    if (!stampNow || *stampNow != recorded->stamp) {
        return SlotState::FileChanged;
    }
    return SlotState::Holds;
}

} // namespace kestravo
