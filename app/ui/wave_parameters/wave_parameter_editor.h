#pragma once
// The logic of "Set Wave Parameters" (DlgSetWave): a working copy of the current entry's wave
// parameter set, the parameter shown in the value box, the root key and loop controls, and the
// state of "Apply". The dialog shows what this says and reports every edit to it.
#include "app/core/bank/wave_parameter_sets.h"
#include "app/core/startup/data_file.h"

#include <string>
#include <vector>

namespace kestravo {

inline constexpr int kSampleModeParameter = 54;
inline constexpr int kRootKeyParameter = 58;

// One item of cbParameter: a listed parameter's name and number, sorted by name.
struct ParameterItem {
    std::string name;
    int number = 0;
};

class WaveParameterEditor {
public:
    // Edits the set of that name (the entry's parameter set key): Apply and OK write into it. The
    // set is looked up again at every use, so a bank that changed meanwhile (a bank switch asked for
    // by a sequencer) is never written through a stale reference; a set that is gone takes nothing.
    WaveParameterEditor(WaveParameterSets& sets, std::string setName, const SoundFontParameterTable& table);

    // The records whose hidden value is not -1, sorted by name (cbParameter).
    const std::vector<ParameterItem>& items() const { return items_; }

    // Selecting an item: the value box's text is kept for the parameter shown so far, then the
    // item's parameter is shown. Returns the text for the value box.
    std::string SelectParameter(int number, const std::string& valueBoxText);
    int currentParameter() const { return current_; }
    // The info text of the parameter shown ("" when none is shown).
    std::string currentInfo() const;

    // cbRootKey's position for the working root key, -1 when it names no key of the list.
    int rootKeyPosition() const;
    void ChooseRootKey(int position);
    bool loop() const;
    void SetLoop(bool loop);

    // "Apply" is enabled when the value box differs from the shown parameter's working text, or
    // when any record's working text differs from the entry's (texts compared exactly).
    bool ApplyEnabled(const std::string& valueBoxText) const;
    // Apply and OK: the value box is kept, the working copy becomes the entry's set.
    void Store(const std::string& valueBoxText);

private:
    void KeepValueBox(const std::string& valueBoxText);
    WaveParameterSet* stored() const;

    WaveParameterSets& sets_;
    std::string setName_;
    const SoundFontParameterTable& table_;
    std::array<std::string, kGenerators> working_;
    std::vector<ParameterItem> items_;
    int current_ = -1;
};

} // namespace kestravo
