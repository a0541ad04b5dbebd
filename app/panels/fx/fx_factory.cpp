/*
 * Runs an editor for reverb and chorus sets whose visible state lives in the shared FxModel.
 * Choosing a kind rebuilds the list lines and parameter entries; each carries the table index or
 * parameter number it stands for, because screen positions do not match the table. Edits go
 * through the selected line to its set, and Apply writes a complete set to the card.
 * LoadEffectData has to run first, as the lists are built from the descriptions and sets it reads.
 */
#include "app/panels/fx/fx_factory.h"

#include <cstdio>

namespace kestravo {

namespace {

constexpr const char* kUnknownParameter = "Unknown";

std::string TwoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// The width comes from digits and is filled with zeros: 0x1F at 4 digits gives 001F. A longer
// value is printed in full, not cut.
std::string PaddedHex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

} // namespace

void FxFactory::LoadEffectData(const AppFiles& files, StatusLine& status) {
    model_.descriptions = ReadFxDescriptions(files.dataFile);
    {
        StatusScope loading(status, "Loading FX Sets");
        model_.sets = LoadFxSets(files.FxSetFileToRead(), files.dataFile, talmiron_.AWEUTILHEX);
    }
    ChooseKind(FxSet::Reverb);
}

bool FxFactory::SaveEffectSets(const std::string& fxSetFile, StatusLine& status) const {
    StatusScope saving(status, "Saving FX Parameters");
    return SaveFxSets(fxSetFile, model_.sets);
}

void FxFactory::ChooseKind(int kind) {
    if (kind != FxSet::Reverb && kind != FxSet::Chorus) {
        return;
    }
    model_.kind = kind;
    ListSets();
    model_.Changed();
}

void FxFactory::KnownFxChanged() {
    // Until a kind has been listed it is -1, which ListParameters would treat as chorus.
    if (model_.kind >= 0) {
        ListSets();
        model_.Changed();
    }
}

void FxFactory::ListSets() {
    // The parameter selection is dropped first, so SelectLine below finds none and just clears the
    // value. ListParameters then makes the new selection and fills the value in.
    model_.parameters.clear();
    model_.selectedParameter = -1;
    model_.lines.clear();
    model_.selectedLine = -1;
    model_.name.clear();
    for (int i = 0; i < static_cast<int>(model_.sets.size()); ++i) {
        if (model_.sets[i].kind == model_.kind) {
            model_.lines.push_back({model_.sets[i].name, i});
        }
    }
    if (!model_.lines.empty()) {
        const std::string& last = LastSetName(static_cast<int16_t>(model_.kind));
        int line = 0;
        for (int i = 0; i < static_cast<int>(model_.lines.size()); ++i) {
            if (model_.lines[i].text == last) {
                line = i;
                break;
            }
        }
        SelectLine(line);
    }
    ListParameters();
}

void FxFactory::ListParameters() {
    const bool reverb = model_.kind == FxSet::Reverb;
    const int count = reverb ? kReverbParameters : kChorusParameters;
    for (int number = 0; number < count; ++number) {
        const FxParameterInfo& info =
            reverb ? model_.descriptions.reverb[number] : model_.descriptions.chorus[number];
        // A skipped parameter leaves a gap in the numbers: with only parameter 3 unknown, position
        // 3 holds number 4.
        if (options_.checked(Option::KnownFX) && info.name == kUnknownParameter) {
            continue;
        }
        model_.parameters.push_back({TwoDigits(number) + " - " + info.name, number});
    }
    SelectParameter(model_.parameters.empty() ? -1 : 0);
}

void FxFactory::SelectLine(int line) {
    if (line < 0 || line >= static_cast<int>(model_.lines.size())) {
        return;
    }
    model_.selectedLine = line;
    model_.name = model_.lines[line].text;
    ShowParameter();
    model_.Changed();
}

void FxFactory::SelectParameter(int position) {
    // Unlike SelectLine this lets -1 through, which ListParameters passes for an empty list to
    // clear the value.
    if (position >= static_cast<int>(model_.parameters.size())) {
        return;
    }
    model_.selectedParameter = position;
    ShowParameter();
    model_.Changed();
}

void FxFactory::ShowParameter() {
    if (model_.selectedParameter < 0) {
        model_.value.clear();
        return;
    }
    const auto kind = static_cast<int16_t>(model_.kind);
    const int number = model_.parameters[model_.selectedParameter].number;
    const int bits = FxParameterBits(kind, number);
    // One hexadecimal digit holds 4 bits, so 32 bits need 8 digits and 16 bits need 4.
    model_.valueDigits = bits / 4;
    model_.bits = bits == 32 ? "32 Bit" : "16 Bit";
    model_.info = kind == FxSet::Reverb ? model_.descriptions.reverb[number].info
                                        : model_.descriptions.chorus[number].info;
    const FxSet* set = model_.SelectedSet();
    model_.value =
        set ? PaddedHex(FxParameterValue(kind, number, set->values[number]), model_.valueDigits) : "";
}

void FxFactory::EditValue(const std::string& text) {
    // The typed text is kept as it is, so the view finds its box already equal and leaves the
    // cursor alone.
    model_.value = text;
    FxSet* set = model_.SelectedSet();
    if (set == nullptr || model_.selectedParameter < 0) {
        return;
    }
    const int number = model_.parameters[model_.selectedParameter].number;
    const uint32_t value = FxParameterValue(set->kind, number, talmiron_.AWEUTILHEX(text.c_str()));
    if (value == set->values[number]) {
        return;
    }
    set->values[number] = value;
    setsChanged_ = true;
    if (options_.checked(Option::AutomaticFX)) {
        Apply(*set);
        LastSetName(set->kind) = model_.name;
    }
    model_.Changed();
}

void FxFactory::Rename(const std::string& text) {
    model_.name = FxSetName(text);
    FxSet* set = model_.SelectedSet();
    // The line's text mirrors the set's name, so both change together, and an unchanged name does
    // not mark the sets as edited.
    if (set != nullptr && model_.name != model_.lines[model_.selectedLine].text) {
        setsChanged_ = true;
        model_.lines[model_.selectedLine].text = model_.name;
        set->name = model_.name;
    }
    model_.Changed();
}

void FxFactory::LoadSettingToCard() {
    const FxSet* set = model_.SelectedSet();
    if (set == nullptr) {
        return;
    }
    Apply(*set);
    LastSetName(set->kind) = model_.lines[model_.selectedLine].text;
    model_.Changed();
}

void FxFactory::CreateSet() {
    const FxSet* selected = model_.SelectedSet();
    if (selected == nullptr) {
        return;
    }
    // This is a copy by value, because push_back below may move the table's elements and leave
    // selected dangling.
    FxSet copy = *selected;
    copy.name = FxSetName("Copy of " + selected->name);
    // A deleted slot is reused before the table grows, and no set moves, so the indexes held by
    // other lines stay valid. With slots 0 to 4 and slot 2 deleted, the copy lands in 2 while its
    // line is still added last.
    int slot = 0;
    while (slot < static_cast<int>(model_.sets.size()) && model_.sets[slot].kind != FxSet::Deleted) {
        ++slot;
    }
    if (slot == static_cast<int>(model_.sets.size())) {
        model_.sets.push_back(copy);
    } else {
        model_.sets[slot] = copy;
    }
    model_.lines.push_back({copy.name, slot});
    SelectLine(static_cast<int>(model_.lines.size()) - 1);
}

void FxFactory::DeleteSet() {
    FxSet* set = model_.SelectedSet();
    // The last set of a kind stays, as the menu offers deleting only while two or more are listed.
    if (set == nullptr || model_.lines.size() < 2) {
        return;
    }
    const int line = model_.selectedLine;
    // The set is marked, not erased, since erasing would shift the indexes held by the other
    // lines.
    set->kind = FxSet::Deleted;
    model_.lines.erase(model_.lines.begin() + line);
    model_.selectedLine = -1;
    SelectLine(line > 0 ? line - 1 : 0);
}

void FxFactory::ApplyFxSetByName(const std::string& name) {
    for (const FxSet& set : model_.sets) {
        if (set.kind != FxSet::Deleted && set.name == name) {
            Apply(set);
            // FxPanel stores the name as last applied before it calls, so relisting can select
            // that line.
            if (set.kind == model_.kind) {
                ListSets();
                model_.Changed();
            }
            return;
        }
    }
}

// Whatever is not reverb goes out as chorus, so a deleted set must not be passed. The parameters
// are written in slot order, and the closing call follows the last one.
void FxFactory::Apply(const FxSet& set) {
    if (set.kind == FxSet::Reverb) {
        for (int slot = 0; slot < kReverbParameters; ++slot) {
            talmiron_.AWESETREVERBDATA(static_cast<int16_t>(slot), set.values[slot]);
        }
        talmiron_.AWESETSPECIALREVERBFX();
    } else {
        for (int slot = 0; slot < kChorusParameters; ++slot) {
            talmiron_.AWESETCHORUSDATA(static_cast<int16_t>(slot), set.values[slot]);
        }
        talmiron_.AWESETSPECIALCHORUSFX();
    }
}

std::string& FxFactory::LastSetName(int16_t kind) {
    return kind == FxSet::Reverb ? model_.lastReverbSet : model_.lastChorusSet;
}

} // namespace kestravo
