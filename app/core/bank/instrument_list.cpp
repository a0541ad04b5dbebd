#include "instrument_list.h"

#include "awb_layout.h"
#include "entry_text.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kestravo {

namespace {

constexpr int kAwbRecords = 128;
constexpr size_t kPresetRecordSize = 38;
constexpr size_t kPresetNameSize = 20;
// The browser's first buffer holds 166 presets; larger banks are read again into a larger buffer,
// up to the most presets a 16-bit count can number.
constexpr uint32_t kFirstPresetBuffer = 6350;
constexpr uint32_t kLargestPresetBuffer = kPresetRecordSize * 65537;
constexpr uint32_t kSbkOk = 0;
constexpr uint32_t kSbkShortRead = 5; // also: the chunk does not fit the buffer
constexpr int kConversionModes = 12;
constexpr int kLargestListNumber = 999; // a line shows three digits

constexpr std::array<const char*, kConversionModes> kModeNames = {
    "44 KHz - Stereo", "44 KHz - Mono", "44 KHz - Left", "44 KHz - Right",
    "22 KHz - Stereo", "22 KHz - Mono", "22 KHz - Left", "22 KHz - Right",
    "11 KHz - Stereo", "11 KHz - Mono", "11 KHz - Left", "11 KHz - Right",
};

std::string FileType(const std::string& file) {
    return UpperCase(file.size() < 4 ? file : file.substr(file.size() - 4));
}

InstrumentRecords AwbRecords(const std::string& file, int selectedBank) {
    InstrumentRecords records;
    if (awb::TooLargeForABank(file)) {
        return records;
    }
    for (int n = 1; n <= kAwbRecords; ++n) {
        const std::string key = awb::kInstrumentKeyPrefix + std::to_string(n);
        const std::string value =
            platform::ReadProfileText(awb::kInstrumentList, key.c_str(), "", file.c_str());
        if (value.empty()) {
            break;
        }
        const std::string entry = FromOldLayout(value, selectedBank);
        // A damaged patch index of more digits is kept at what its line shows, so the line finds it.
        const int listNumber = std::clamp(EntryPatchIndex(entry), 0, kLargestListNumber);
        records.push_back({static_cast<int16_t>(EntryInstrumentNumber(entry)),
                           static_cast<int16_t>(listNumber), EntryFile(entry), EntryDisplayName(entry)});
    }
    return records;
}

InstrumentRecords SbkRecords(const std::string& file, const TalmironApi& talmiron) {
    uint32_t capacity = kFirstPresetBuffer;
    while (true) {
        std::vector<uint8_t> buffer(capacity, 0);
        const uint32_t result = talmiron.AWEGETSBKINSTRUMENTS(file.c_str(), buffer.data(), capacity);
        if (result == kSbkOk) {
            return PresetRecords(buffer, file);
        }
        if (result != kSbkShortRead || capacity == kLargestPresetBuffer) {
            return {}; // unreadable, or cut off inside its preset headers
        }
        capacity = std::min(capacity * 2, kLargestPresetBuffer);
    }
}

InstrumentRecords WavRecords(const std::string& file, const TalmironApi& talmiron) {
    InstrumentRecords records;
    for (int16_t mode = 0; mode < kConversionModes; ++mode) {
        if (talmiron.AWETESTWAVEFILE(file.c_str(), mode) != 0) {
            records.push_back({mode, mode, file, kModeNames[mode]});
        }
    }
    return records;
}

bool AllZero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::string PresetName(std::span<const uint8_t> record) {
    const char* name = reinterpret_cast<const char*>(record.data());
    return TrimBlanks(std::string_view(name, ::strnlen(name, kPresetNameSize)));
}

} // namespace

std::string InstrumentLine(const InstrumentRecord& record) {
    return ThreeDigits(record.listNumber) + " - " + record.name;
}

const InstrumentRecord* RecordForLine(const InstrumentRecords& records, std::string_view line) {
    const int number = LeadingNumber(line);
    const auto found = std::find_if(records.begin(), records.end(),
                                    [number](const InstrumentRecord& r) { return r.listNumber == number; });
    return found == records.end() ? nullptr : &*found;
}

std::string ConversionModeName(int mode) {
    return mode >= 0 && mode < kConversionModes ? kModeNames[mode] : "";
}

InstrumentRecords PresetRecords(std::span<const uint8_t> presetHeaders, const std::string& file) {
    InstrumentRecords records;
    for (size_t at = 0; at + kPresetRecordSize <= presetHeaders.size(); at += kPresetRecordSize) {
        const auto record = presetHeaders.subspan(at, kPresetRecordSize);
        // The zeroed buffer behind the chunk holds no records.
        if (AllZero(record)) {
            break;
        }
        const std::string name = PresetName(record);
        // The terminal record "EOP" is the last one of the chunk.
        const auto rest = presetHeaders.subspan(at + kPresetRecordSize);
        if (name == "EOP" && AllZero(rest.first(std::min(rest.size(), kPresetRecordSize)))) {
            break;
        }
        const int16_t preset = record[20]; // the low byte of the preset number
        records.push_back({preset, preset, file, name});
    }
    return records;
}

InstrumentRecords LoadInstrumentList(const std::string& file, const TalmironApi& talmiron, StatusLine& status,
                                     int selectedBank) {
    StatusScope busy(status, "Load SBK Patches");
    const std::string type = FileType(file);
    if (type == ".AWB") {
        return AwbRecords(file, selectedBank);
    }
    if (type == ".SBK" || type == ".SF2") { // SoundFont 2 banks have the same preset headers
        return SbkRecords(file, talmiron);
    }
    if (type == ".WAV") {
        return WavRecords(file, talmiron);
    }
    return {};
}

} // namespace kestravo
