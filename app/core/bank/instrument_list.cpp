#include "app/core/bank/instrument_list.h"

#include "app/core/audio_import/wave_for_converter.h"
#include "app/core/bank/awb_layout.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "platform/profile_document.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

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
constexpr size_t kBankPrefixLength = 4; // "128:"
constexpr uint64_t kProbedFrames = 4096;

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
    const platform::ProfileDocument document = platform::ProfileDocument::Read(file.c_str());
    for (int n = 1; n <= kAwbRecords; ++n) {
        const std::string value =
            document.ReadText(awb::kInstrumentList, awb::kInstrumentKeyPrefix + std::to_string(n), "");
        if (value.empty()) {
            break;
        }
        const BankEntry entry = BankEntry::FromStored(value, selectedBank);
        // A damaged patch index of more digits is kept at what its line shows, so the line finds it.
        const int listNumber = std::clamp(entry.patch(), 0, kLargestListNumber);
        records.push_back({static_cast<int16_t>(entry.number()), static_cast<int16_t>(listNumber),
                           entry.file(), entry.displayName(), static_cast<uint16_t>(entry.sourceBank())});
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

// The probe's answers for what the converter would read of the file (its first frames suffice).
InstrumentRecords WavRecords(const std::string& file, const TalmironApi& talmiron) {
    InstrumentRecords records;
    const WaveForConverter wave(file, kProbedFrames);
    if (wave.path().empty()) {
        return records;
    }
    for (int16_t mode = 0; mode < kConversionModes; ++mode) {
        if (talmiron.AWETESTWAVEFILE(wave.path().c_str(), mode) != 0) {
            records.push_back({mode, mode, file, kModeNames[mode]});
        }
    }
    return records;
}

bool AllZero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// The bank at the start of a line that shows one ("128:000 - ..."), else nullopt.
std::optional<int> LineBank(std::string_view line) {
    const auto digit = [&](size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
    if (line.size() > kBankPrefixLength && digit(0) && digit(1) && digit(2) && line[3] == ':' && digit(4)) {
        return LeadingNumber(line.substr(0, 3));
    }
    return std::nullopt;
}

// Lines show the bank where the presets come from more than one.
void ShowBanksOfSeveral(InstrumentRecords& records) {
    const bool several = std::any_of(records.begin(), records.end(), [&](const InstrumentRecord& r) {
        return r.bank != records.front().bank;
    });
    for (InstrumentRecord& record : records) {
        record.bankShown = several;
    }
}

std::string PresetName(std::span<const uint8_t> record) {
    const char* name = reinterpret_cast<const char*>(record.data());
    return TrimBlanks(std::string_view(name, ::strnlen(name, kPresetNameSize)));
}

} // namespace

std::string InstrumentLine(const InstrumentRecord& record) {
    const std::string bank = record.bankShown ? ThreeDigits(record.bank) + ":" : "";
    return bank + ThreeDigits(record.listNumber) + " - " + record.name;
}

const InstrumentRecord* RecordForLine(const InstrumentRecords& records, std::string_view line) {
    const auto bank = LineBank(line);
    const int number = LeadingNumber(bank ? line.substr(kBankPrefixLength) : line);
    const auto found = std::find_if(records.begin(), records.end(), [&](const InstrumentRecord& r) {
        return r.listNumber == number && r.bankShown == bank.has_value() &&
               (!bank || std::min<int>(r.bank, kLargestListNumber) == *bank);
    });
    return found == records.end() ? nullptr : &*found;
}

bool LineShowsPreset(std::string_view line, int sourceBank, int number) {
    const auto bank = LineBank(line);
    return bank ? *bank == sourceBank && LeadingNumber(line.substr(kBankPrefixLength)) == number
                : LeadingNumber(line) == number;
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
        const auto bank = static_cast<uint16_t>(record[22] | record[23] << 8);
        records.push_back({preset, preset, file, name, bank});
    }
    ShowBanksOfSeveral(records);
    return records;
}

InstrumentRecords LoadInstrumentList(const std::string& file, const TalmironApi& talmiron, StatusLine& status,
                                     int selectedBank) {
    StatusScope busy(status, "Load SBK Patches");
    const std::string type = FileType(file);
    if (type == ".AWB") {
        return AwbRecords(file, selectedBank);
    }
    if (IsSbkFile(file)) { // SoundFont 2 banks, compressed ones too, have the same preset headers
        return SbkRecords(file, talmiron);
    }
    if (IsWavFile(file)) {
        return WavRecords(file, talmiron);
    }
    return {};
}

} // namespace kestravo
