// The shipped KESTRAVO.DAT, read through the profile functions as the program reads it: every
// record must parse, and nothing may be silently cut, shadowed or never read.
#include "platform/text_helpers.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kDataFile = KESTRAVO_DAT_PATH;

// Keeps the profile layer away from the user's home and Windows directory; every variable it set
// has its old value back when the tests end.
class IsolatedDirectories : public ::testing::Environment {
public:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        scratch_->SetEnvironment("HOME", scratch_->Path().string());
    }
    void TearDown() override { scratch_.reset(); }

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
};
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new IsolatedDirectories);

// A value as the program gets it: through the 512-character reader, tabs removed.
std::string Read(const char* section, const std::string& key) {
    const std::string value = platform::ReadProfileText(section, key.c_str(), "", kDataFile);
    EXPECT_LT(value.size(), 511u) << section << " " << key << " is cut by the 512-character buffer";
    return platform::RemoveChar(value, '\t');
}

int FieldCount(const std::string& value) {
    int count = 0;
    while (!platform::Field(value, count, ',').empty()) {
        ++count;
    }
    return count;
}

// The whole field is a decimal number (the reader would turn anything else into 0 silently).
std::optional<long> Decimal(const std::string& field) {
    if (field.empty()) {
        return std::nullopt;
    }
    size_t used = 0;
    try {
        const long value = std::stol(field, &used, 10);
        return used == field.size() ? std::optional<long>(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<uint32_t> Hex(const std::string& field, size_t maxDigits) {
    if (field.empty() || field.size() > maxDigits) {
        return std::nullopt;
    }
    for (char c : field) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(std::stoul(field, nullptr, 16));
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

struct ParameterRecord {
    int number;
    std::string name, info, key;
    long defaultValue, hidden, minimum, maximum;
};

std::vector<ParameterRecord> ReadParameters() {
    std::vector<ParameterRecord> records;
    for (int n = 0; n <= 127; ++n) {
        const std::string value = Read("Parameter", "P" + std::to_string(n));
        if (value.empty()) {
            continue;
        }
        SCOPED_TRACE("P" + std::to_string(n) + "=" + value);
        EXPECT_EQ(FieldCount(value), 7);
        const auto field = [&](int i) { return platform::Field(value, i, ','); };
        const auto defaultValue = Decimal(field(3)), hidden = Decimal(field(4));
        const auto minimum = Decimal(field(5)), maximum = Decimal(field(6));
        EXPECT_FALSE(field(0).empty() || field(1).empty() || field(2).empty());
        EXPECT_TRUE(defaultValue && hidden && minimum && maximum) << "a numeric field is not a number";
        if (defaultValue && hidden && minimum && maximum) {
            EXPECT_LE(*minimum, *defaultValue);
            EXPECT_LE(*defaultValue, *maximum);
            records.push_back({n, field(0), field(1), field(2), *defaultValue, *hidden, *minimum, *maximum});
        }
    }
    return records;
}

TEST(ShippedDataFile, ParameterRecordsAreCompleteAndStorable) {
    const auto records = ReadParameters();
    ASSERT_FALSE(records.empty());

    std::set<std::string> awbKeys;
    int listed = 0;
    for (const auto& record : records) {
        SCOPED_TRACE("P" + std::to_string(record.number));
        // Profile keys compare without case, so two AWB keys differing only in case would share a value.
        EXPECT_TRUE(awbKeys.insert(Upper(record.key)).second) << "AWB key used twice: " << record.key;
        EXPECT_EQ(record.key.find_first_of("=;[] "), std::string::npos)
            << "not a usable INI key: " << record.key;
        // Generators the SBK writer sets itself, or that name no parameter at all.
        static const std::set<int> kNotForWaveEntries = {14, 17, 18, 19, 20, 41, 42, 43, 44, 49, 53, 55};
        EXPECT_EQ(kNotForWaveEntries.count(record.number), 0u);
        EXPECT_LE(record.number, 58) << "no such generator";
        if (record.hidden != -1) {
            ++listed;
        }
    }
    EXPECT_GT(listed, 0) << "the wave parameter dialog would have nothing to list";

    // A new WAV entry sends every non-empty default; the instrument takes at most 31 generators, in
    // ascending number, so more would silently drop the root key and the sample mode.
    EXPECT_LE(records.size(), 31u);
}

TEST(ShippedDataFile, RootKeyAndSampleModeAreHiddenWithTheirDefaults) {
    const auto records = ReadParameters();
    struct Case {
        int number;
        long defaultValue;
    };
    for (const Case c : {Case{58, 60}, Case{54, 0}}) {
        SCOPED_TRACE(c.number);
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const ParameterRecord& r) { return r.number == c.number; });
        ASSERT_NE(found, records.end());
        EXPECT_EQ(found->hidden, -1);
        EXPECT_EQ(found->defaultValue, c.defaultValue);
    }
}

TEST(ShippedDataFile, EveryEffectParameterHasANameAndAWholeDescription) {
    struct Case {
        char prefix;
        int count;
    };
    for (const Case c : {Case{'R', 28}, Case{'C', 5}}) {
        for (int n = 0; n < c.count; ++n) {
            const std::string key = c.prefix + std::to_string(n);
            const std::string value = Read("FX", key);
            SCOPED_TRACE(key + "=" + value);
            // A third field means a comma inside the description, which cuts it short.
            EXPECT_EQ(FieldCount(value), 2);
            EXPECT_NE(platform::Field(value, 0, ','), "Unknown");
        }
    }
}

struct FxSet {
    int kind;
    std::string name;
    std::vector<uint32_t> values;
};

// Reads P1, P2, ... up to the first empty key, as the program does.
std::vector<FxSet> ReadFactorySets() {
    std::vector<FxSet> sets;
    for (int n = 1;; ++n) {
        const std::string value = Read("FX", "P" + std::to_string(n));
        if (value.empty()) {
            break;
        }
        SCOPED_TRACE("P" + std::to_string(n) + "=" + value);
        const auto kind = Decimal(platform::Field(value, 0, ','));
        EXPECT_TRUE(kind == 0 || kind == 1) << "kind must be 0 (reverb) or 1 (chorus)";
        FxSet set{static_cast<int>(kind.value_or(-1)), platform::Field(value, 1, ','), {}};
        EXPECT_FALSE(set.name.empty());
        const int count = set.kind == 0 ? 28 : 5;
        EXPECT_EQ(FieldCount(value), 2 + count);
        for (int slot = 0; slot < count; ++slot) {
            const bool wide = set.kind == 1 && slot >= 3; // chorus slots 3 and 4 hold 32 bits
            const auto hex = Hex(platform::Field(value, 2 + slot, ','), wide ? 8 : 4);
            EXPECT_TRUE(hex.has_value()) << "slot " << slot << " is not a register value";
            set.values.push_back(hex.value_or(0));
        }
        sets.push_back(set);
    }
    return sets;
}

TEST(ShippedDataFile, FactorySetsParseAndHoldTheInitialRegisterValues) {
    const auto sets = ReadFactorySets();
    const std::vector<uint32_t> reverbInitial = {0xB488, 0xA450, 0x9550, 0x84B5, 0x383A, 0x3EB5, 0x72F4,
                                                 0x72A4, 0x7254, 0x7204, 0x7204, 0x7204, 0x4416, 0x4516,
                                                 0xA490, 0xA590, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429,
                                                 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528};
    const std::vector<uint32_t> chorusInitial = {0xE600, 0x03F6, 0xBC2C, 0, 0x006D};

    std::set<std::string> names;
    bool reverbInitialFound = false, chorusInitialFound = false;
    for (const auto& set : sets) {
        // Sets are applied by name from bank files: a second set of the same name is never found.
        EXPECT_TRUE(names.insert(set.name).second) << "set name used twice: " << set.name;
        reverbInitialFound |= set.kind == 0 && set.values == reverbInitial;
        chorusInitialFound |= set.kind == 1 && set.values == chorusInitial;
    }
    EXPECT_TRUE(reverbInitialFound);
    EXPECT_TRUE(chorusInitialFound);
}

TEST(ShippedDataFile, ControllerRecordsAreWellFormed) {
    bool any = false;
    for (int n = 0; n <= 127; ++n) {
        const std::string value =
            platform::ReadProfileText("Controllers", ("C" + std::to_string(n)).c_str(), "", kDataFile);
        if (platform::Field(value, 0, ',').empty()) {
            continue;
        }
        SCOPED_TRACE("C" + std::to_string(n) + "=" + value);
        any = true;
        EXPECT_EQ(FieldCount(value), 2);
        const auto start = Decimal(platform::Field(value, 1, ','));
        ASSERT_TRUE(start.has_value());
        EXPECT_GE(*start, 0);
        EXPECT_LE(*start, 127);
        // The keyboard sends every offered controller when it opens: channel mode messages would
        // reset or switch the synthesizer there.
        EXPECT_LT(n, 120);
    }
    EXPECT_TRUE(any);
}

// What the program reads is a fixed text plus a decimal number without leading zeros in a known
// range; anything else in the file, or a key given twice (the first one wins), is never read.
TEST(ShippedDataFile, EveryKeyIsOneTheProgramReadsAndAppearsOnce) {
    struct KeyRange {
        std::string prefix;
        int first, last;
    };
    const std::map<std::string, std::vector<KeyRange>> readable = {
        {"PARAMETER", {{"P", 0, 127}}},
        {"FX", {{"R", 0, 27}, {"C", 0, 4}, {"P", 1, 9999}}},
        {"CONTROLLERS", {{"C", 0, 127}}},
    };
    std::ifstream in(kDataFile, std::ios::binary);
    ASSERT_TRUE(in) << kDataFile;
    std::string line, section;
    std::map<std::string, std::set<std::string>> seen;
    int fxSets = 0, highestFxSet = 0;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + line);
        for (unsigned char c : line) {
            EXPECT_TRUE(c < 0x80 && (c >= 0x20 || c == '\t' || c == '\r')) << "not plain ASCII text";
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';') {
            continue;
        }
        if (trimmed.front() == '[') {
            section = Upper(trimmed.substr(1, trimmed.find(']') - 1));
            EXPECT_EQ(readable.count(section), 1u) << "section the program never reads";
            continue;
        }
        const auto equals = trimmed.find('=');
        ASSERT_NE(equals, std::string::npos) << "line without a key";
        const std::string key = Upper(Trim(trimmed.substr(0, equals)));
        EXPECT_TRUE(seen[section].insert(key).second) << "key given twice";

        bool known = false;
        for (const auto& range : readable.at(section)) {
            const std::string digits = key.substr(std::min(key.size(), range.prefix.size()));
            if (key.rfind(range.prefix, 0) != 0 || digits.empty() ||
                (digits.size() > 1 && digits[0] == '0')) {
                continue;
            }
            const auto number = Decimal(digits);
            if (number && *number >= range.first && *number <= range.last) {
                known = true;
                if (section == "FX" && range.prefix == "P") {
                    ++fxSets;
                    highestFxSet = std::max<int>(highestFxSet, static_cast<int>(*number));
                }
            }
        }
        EXPECT_TRUE(known) << "a key the program never reads";
    }
    EXPECT_EQ(highestFxSet, fxSets) << "factory sets after a gap are never read";
    EXPECT_EQ(static_cast<size_t>(fxSets), ReadFactorySets().size());
}

} // namespace
