/*
 * Keeps the parameter sets in one vector searched by name, where a position handed out stays right
 * as further sets are appended, until Remove moves the sets behind it down by one or Clear empties
 * the list.
 */
#include "app/core/bank/wave_parameter_sets.h"

#include <algorithm>

namespace kestravo {

int WaveParameterSets::Find(const std::string& name) const {
    const auto found = std::find_if(sets_.begin(), sets_.end(),
                                    [&name](const WaveParameterSet& set) { return set.name == name; });
    return found == sets_.end() ? -1 : static_cast<int>(found - sets_.begin());
}

int WaveParameterSets::FindOrCreate(const std::string& name, const SoundFontParameterTable& table) {
    const int found = Find(name);
    if (found >= 0) {
        return found;
    }
    WaveParameterSet set;
    set.name = name;
    for (const SoundFontParameter& record : table) {
        // The record's number indexes the fixed array directly, so a number outside 0 to 127 is
        // skipped here.
        if (record.number >= 0 && record.number < kGenerators) {
            set.values[record.number] = record.defaultValue;
        }
    }
    sets_.push_back(std::move(set));
    return count() - 1;
}

void WaveParameterSets::Rename(int position, const std::string& name) {
    if (position >= 0 && position < count()) {
        sets_[position].name = name;
    }
}

void WaveParameterSets::Remove(int position) {
    if (position >= 0 && position < count()) {
        sets_.erase(sets_.begin() + position);
    }
}

} // namespace kestravo
