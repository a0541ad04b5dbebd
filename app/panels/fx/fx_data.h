#pragma once
// Effect set data: the parameter descriptions of KESTRAVO.DAT and the effect sets of FX.DAT (with the
// factory sets of KESTRAVO.DAT as the fallback).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr int kReverbParameters = 28;
inline constexpr int kChorusParameters = 5;

struct FxParameterInfo {
    std::string name = "Unknown";
    std::string info = "Not yet known !";
    bool operator==(const FxParameterInfo&) const = default;
};

struct FxDescriptions {
    std::array<FxParameterInfo, kReverbParameters> reverb;
    std::array<FxParameterInfo, kChorusParameters> chorus;
};
// Keys "R0" to "R27" and "C0" to "C4" of section "FX": name, description.
FxDescriptions ReadFxDescriptions(const std::string& dataFile);

struct FxSet {
    enum Kind : int16_t { Deleted = -1, Reverb = 0, Chorus = 1 };
    std::string name;
    int16_t kind = Reverb;
    std::array<uint32_t, kReverbParameters> values{}; // a chorus set uses the first 5

    bool operator==(const FxSet&) const = default;
};
using FxSetTable = std::vector<FxSet>;

// Reads a hexadecimal field the way TALMIRON's AWEUTILHEX does (other characters skipped).
using HexReader = std::function<uint32_t(const char* text)>;

// Keys "P1", "P2", ... of section "FX" until the first missing or empty one.
FxSetTable ReadFxSets(const std::string& file, const HexReader& hex);
// FX.DAT when it exists and holds at least one reverb and one chorus set, otherwise KESTRAVO.DAT.
FxSetTable LoadFxSets(const std::string& fxSetFile, const std::string& dataFile, const HexReader& hex);
// "0, Big Hall, B488, A450, ...": the kind, the name, then 28 (reverb) or 5 (chorus) values.
std::string FxSetLine(const FxSet& set);
// Replaces FX.DAT with every set that is not deleted, as P1, P2, ...; false when it could not be written
// (the old file then stays as it was).
bool SaveFxSets(const std::string& fxSetFile, const FxSetTable& sets);

} // namespace kestravo
