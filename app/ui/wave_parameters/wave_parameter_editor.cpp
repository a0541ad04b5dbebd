/*
 * Keeps edits in working_, an array of texts indexed by parameter number, until Store copies it
 * over the entry's set. The value box belongs to the dialog, so its text is passed in with each
 * call that needs it and is filed under current_, the parameter shown. The root key and loop
 * controls write to their own slots of the same array.
 */
#include "app/ui/wave_parameters/wave_parameter_editor.h"

#include "app/core/bank/entry_text.h"
#include "app/ui/wave_parameters/root_keys.h"

#include <algorithm>
#include <utility>

namespace kestravo {

WaveParameterEditor::WaveParameterEditor(WaveParameterSets& sets, std::string setName,
                                         const SoundFontParameterTable& table)
    : sets_(sets), setName_(std::move(setName)), table_(table) {
    // If the set is not found, the working texts simply start empty.
    if (const WaveParameterSet* set = stored()) {
        working_ = set->values;
    }
    for (const SoundFontParameter& record : table_) {
        if (record.hidden != -1) {
            items_.push_back({record.name, record.number});
        }
    }
    // Stable, so parameters with equal names keep the order of the table.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const ParameterItem& a, const ParameterItem& b) { return a.name < b.name; });
}

WaveParameterSet* WaveParameterEditor::stored() const {
    const int position = sets_.Find(setName_);
    return position < 0 ? nullptr : &sets_.at(position);
}

void WaveParameterEditor::KeepValueBox(const std::string& valueBoxText) {
    // With no parameter shown there is no slot for the text, and it is dropped.
    if (current_ >= 0) {
        working_[static_cast<size_t>(current_)] = TrimBlanks(valueBoxText);
    }
}

std::string WaveParameterEditor::SelectParameter(int number, const std::string& valueBoxText) {
    // Must precede the change of current_, or the old text would land in the new parameter's slot.
    KeepValueBox(valueBoxText);
    if (number < 0 || number >= kGenerators) {
        current_ = -1;
        return {};
    }
    current_ = number;
    return working_[static_cast<size_t>(number)];
}

std::string WaveParameterEditor::currentInfo() const {
    for (const SoundFontParameter& record : table_) {
        if (record.number == current_) {
            return record.info;
        }
    }
    return {};
}

int WaveParameterEditor::rootKeyPosition() const {
    const std::string& text = working_[kRootKeyParameter];
    const int key = NumericValue(text);
    if (TrimBlanks(text).empty() || key < kFirstRootKey || key > kLastRootKey) {
        return -1;
    }
    // The text " 60" gives 60 - 12 = position 48.
    return key - kFirstRootKey;
}

void WaveParameterEditor::ChooseRootKey(int position) {
    // Ignores -1, the position of a box without a selection; position 48 is stored as " 60".
    if (position >= 0 && position < kRootKeyCount) {
        working_[kRootKeyParameter] = RootKeyText(position + kFirstRootKey);
    }
}

bool WaveParameterEditor::loop() const {
    return NumericValue(working_[kSampleModeParameter]) != 0;
}

void WaveParameterEditor::SetLoop(bool loop) {
    working_[kSampleModeParameter].assign(1, loop ? '1' : '0');
}

bool WaveParameterEditor::ApplyEnabled(const std::string& valueBoxText) const {
    // The shown parameter's edit is not in working_ yet, so the box is compared first.
    if (current_ >= 0 && valueBoxText != working_[static_cast<size_t>(current_)]) {
        return true;
    }
    const WaveParameterSet* set = stored();
    if (set == nullptr) {
        return false;
    }
    return std::any_of(table_.begin(), table_.end(), [&](const SoundFontParameter& record) {
        // A negative number turns into a huge size_t and fails the range check below, so it never
        // indexes the array.
        const auto n = static_cast<size_t>(record.number);
        return n < working_.size() && working_[n] != set->values[n];
    });
}

void WaveParameterEditor::Store(const std::string& valueBoxText) {
    // Kept first, so that the text still in the box is part of what is copied into the set.
    KeepValueBox(valueBoxText);
    if (WaveParameterSet* set = stored()) {
        set->values = working_;
    }
}

} // namespace kestravo
