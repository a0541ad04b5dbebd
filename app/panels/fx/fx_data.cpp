#include "app/panels/fx/fx_data.h"

#include "app/core/common/profile_file_writer.h"
#include "app/core/startup/data_file.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kestravo {

namespace {

FxParameterInfo ReadDescription(const platform::ProfileReader& dataFile, const std::string& key) {
    const std::string value = platform::RemoveChar(dataFile.Text("FX", key.c_str(), ""), '\t');
    FxParameterInfo info;
    const std::string name = platform::Field(value, 0, ',');
    const std::string text = platform::Field(value, 1, ',');
    if (!name.empty()) {
        info.name = name;
    }
    if (!text.empty()) {
        info.info = text;
    }
    return info;
}

bool HoldsBothKinds(const FxSetTable& sets) {
    bool reverb = false;
    bool chorus = false;
    for (const FxSet& set : sets) {
        reverb = reverb || set.kind == FxSet::Reverb;
        chorus = chorus || set.kind == FxSet::Chorus;
    }
    return reverb && chorus;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

} // namespace

FxDescriptions ReadFxDescriptions(const std::string& dataFile) {
    FxDescriptions descriptions;
    const platform::ProfileReader file(dataFile.c_str());
    for (int n = 0; n < kReverbParameters; ++n) {
        descriptions.reverb[n] = ReadDescription(file, "R" + std::to_string(n));
    }
    for (int n = 0; n < kChorusParameters; ++n) {
        descriptions.chorus[n] = ReadDescription(file, "C" + std::to_string(n));
    }
    return descriptions;
}

FxSetTable ReadFxSets(const std::string& file, const HexReader& hex) {
    FxSetTable sets;
    const platform::ProfileReader reader(file.c_str());
    for (int n = 1;; ++n) {
        const std::string key = "P" + std::to_string(n);
        const std::string value = platform::RemoveChar(reader.Text("FX", key.c_str(), ""), '\t');
        if (value.empty()) {
            break;
        }
        FxSet set;
        set.kind = NumericValue(platform::Field(value, 0, ',')) == 0 ? FxSet::Reverb : FxSet::Chorus;
        set.name = platform::Field(value, 1, ',');
        for (int slot = 0; slot < FxValueCount(set.kind); ++slot) {
            set.values[slot] =
                FxParameterValue(set.kind, slot, hex(platform::Field(value, slot + 2, ',').c_str()));
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

FxSetTable LoadFxSets(const std::string& fxSetFile, const std::string& dataFile, const HexReader& hex) {
    if (platform::FileExists(fxSetFile)) {
        FxSetTable sets = ReadFxSets(fxSetFile, hex);
        if (HoldsBothKinds(sets)) {
            return sets;
        }
    }
    return ReadFxSets(dataFile, hex);
}

int FxValueCount(int16_t kind) {
    return kind == FxSet::Reverb ? kReverbParameters : kChorusParameters;
}

int FxParameterBits(int16_t kind, int parameter) {
    return kind != FxSet::Reverb && (parameter == 3 || parameter == 4) ? 32 : 16;
}

uint32_t FxParameterValue(int16_t kind, int parameter, uint32_t value) {
    return FxParameterBits(kind, parameter) == 32 ? value : value & 0xFFFFu;
}

std::string FxSetName(std::string_view text) {
    std::string name = platform::RemoveChar(text, ',');
    if (name.size() > kFxSetNameCapacity) {
        size_t cut = kFxSetNameCapacity;
        // UTF-8 continuation bytes (10xxxxxx) belong to the character before them.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return name;
}

std::string FxSetLine(const FxSet& set) {
    std::string line = std::to_string(set.kind) + ", " + FxSetName(set.name);
    for (int slot = 0; slot < FxValueCount(set.kind); ++slot) {
        line += ", " + Hex(FxParameterValue(set.kind, slot, set.values[slot]));
    }
    return line;
}

bool SaveFxSets(const std::string& fxSetFile, const FxSetTable& sets) {
    const bool anyKept =
        std::any_of(sets.begin(), sets.end(), [](const FxSet& set) { return set.kind != FxSet::Deleted; });
    if (!anyKept) {
        // No set left to keep: the file goes.
        const auto target = platform::HostPathForWrite(fxSetFile);
        std::error_code error;
        if (target) {
            std::filesystem::remove(*target, error);
        }
        return target && !error;
    }
    // The sets replace FX.DAT only as a complete new file.
    return WriteProfileFileAnew(fxSetFile, [&sets](const std::string& file) {
        bool written = true;
        int n = 0;
        for (const FxSet& set : sets) {
            if (set.kind == FxSet::Deleted) {
                continue;
            }
            const std::string key = "P" + std::to_string(++n);
            written = platform::WritePrivateProfileString("FX", key.c_str(), FxSetLine(set).c_str(),
                                                          file.c_str()) &&
                      written;
        }
        return written;
    });
}

} // namespace kestravo
