#pragma once
// Effect set data: the parameter descriptions of KESTRAVO.DAT and the effect sets of FX.DAT (with the
// factory sets of KESTRAVO.DAT as the fallback).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// The values a set's kind writes: 28 for a reverb set, 5 for a chorus set.
int FxValueCount(int16_t kind);
// Every reverb parameter and chorus parameters 0 to 2 take 16 bits; chorus parameters 3 and 4, 32.
int FxParameterBits(int16_t kind, int parameter);
// The value as the parameter holds it: the bits above its width dropped, as the chip drops them.
uint32_t FxParameterValue(int16_t kind, int parameter, uint32_t value);

// A line of FX.DAT counts up to 511 characters when it is read. The longest reverb line without its
// name ("0, " and 28 times ", FFFF") leaves this much room for the name.
inline constexpr size_t kFxSetNameCapacity = 511 - (3 + kReverbParameters * 6);
// A set name as it is kept: without commas, which separate the fields of FX.DAT, and cut to
// kFxSetNameCapacity bytes (never inside a character), so that every saved line reads back whole.
std::string FxSetName(std::string_view text);

// Reads a hexadecimal field the way TALMIRON's AWEUTILHEX does (other characters skipped).
using HexReader = std::function<uint32_t(const char* text)>;

// Keys "P1", "P2", ... of section "FX" until the first missing or empty one.
FxSetTable ReadFxSets(const std::string& file, const HexReader& hex);
// FX.DAT when it exists and holds at least one reverb and one chorus set, otherwise KESTRAVO.DAT.
FxSetTable LoadFxSets(const std::string& fxSetFile, const std::string& dataFile, const HexReader& hex);
// "0, Big Hall, B488, A450, ...": the kind, the name (as FxSetName keeps it), then 28 (reverb) or 5
// (chorus) values.
std::string FxSetLine(const FxSet& set);
// Replaces FX.DAT with every set that is not deleted, as P1, P2, ...; false when it could not be written
// (the old file then stays as it was).
bool SaveFxSets(const std::string& fxSetFile, const FxSetTable& sets);

} // namespace kestravo
