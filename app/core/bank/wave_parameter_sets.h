#pragma once
// The wave parameter sets of the virtual bank: one per WAV entry, named by the entry's parameter set
// key, holding 128 SoundFont parameter values by generator number ("" = not set). One list for the
// whole bank, in the order of creation.
#include "app/core/startup/data_file.h"

#include <array>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr int kGenerators = 128;

struct WaveParameterSet {
    std::string name;
    std::array<std::string, kGenerators> values;
    bool operator==(const WaveParameterSet&) const = default;
};

class WaveParameterSets {
public:
    // The position of the set of that name, -1 when there is none.
    int Find(const std::string& name) const;
    // The position of the set of that name; a new set at the end, with the defaults of the table
    // (every other value empty), when there is none.
    int FindOrCreate(const std::string& name, const SoundFontParameterTable& table);
    // A position outside the list is ignored.
    void Rename(int position, const std::string& name);
    void Remove(int position);
    void Clear() { sets_.clear(); }

    int count() const { return static_cast<int>(sets_.size()); }
    WaveParameterSet& at(int position) { return sets_.at(position); }
    const WaveParameterSet& at(int position) const { return sets_.at(position); }
    bool operator==(const WaveParameterSets&) const = default;

private:
    std::vector<WaveParameterSet> sets_;
};

} // namespace kestravo
