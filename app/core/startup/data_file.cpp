#include "app/core/startup/data_file.h"

#include "platform/profile.h"
#include "platform/text_helpers.h"

#include <cctype>

namespace kestravo {

int32_t NumericValue(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    int64_t value = 0;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])) && value <= INT32_MAX) {
        value = value * 10 + (field[i] - '0');
        ++i;
    }
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

SoundFontParameterTable ReadSoundFontParameters(const std::string& dataFile) {
    SoundFontParameterTable table;
    const platform::ProfileReader file(dataFile.c_str()); // the file looked at once for the table
    for (int n = 0; n < 128; ++n) {
        const std::string key = "P" + std::to_string(n);
        const std::string value = platform::RemoveChar(file.Text("Parameter", key.c_str(), ""), '\t');
        if (value.empty()) {
            continue;
        }
        SoundFontParameter record;
        record.number = n;
        record.name = platform::Field(value, 0, ',');
        record.info = platform::Field(value, 1, ',');
        record.awbKey = platform::Field(value, 2, ',');
        record.defaultValue = platform::Field(value, 3, ',');
        record.hidden = NumericValue(platform::Field(value, 4, ','));
        record.field5 = NumericValue(platform::Field(value, 5, ','));
        record.field6 = NumericValue(platform::Field(value, 6, ','));
        table.push_back(std::move(record));
    }
    return table;
}

MidiControllerTable ReadMidiControllers(const std::string& dataFile) {
    MidiControllerTable table;
    const platform::ProfileReader file(dataFile.c_str());
    for (int n = 0; n < 128; ++n) {
        const std::string key = "C" + std::to_string(n);
        const std::string value = file.Text("Controllers", key.c_str(), "");
        table[n].name = platform::Field(value, 0, ',');
        const int32_t start = NumericValue(platform::Field(value, 1, ','));
        table[n].value = static_cast<int16_t>(start < 0 ? 0 : (start > 127 ? 127 : start));
    }
    return table;
}

} // namespace kestravo
