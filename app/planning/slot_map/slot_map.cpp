/*
 * Decides for each slot which source answers, what that source hides and whether the slot drifted
 * from its upload, then words the result for the grid and its tooltips. Build groups the entries
 * by bank and then by program, works out what would answer without them, and lays the slot's last
 * entry over that. The card supplies names and bank files, the catalog presets and word counts,
 * and the upload record the drift. The row order is made last, from the banks found in use.
 * CellText and CellDescription work from the finished cell alone.
 */
#include "app/planning/slot_map/slot_map.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/planning/memory_plan/memory_plan.h"
#include "app/planning/upload_record/card_upload_ledger.h"

#include <set>

namespace kestravo {

namespace {

// The preset a program of a bank file answers with when the file was loaded whole (its lowest bank).
const PresetSamples* FilePreset(const std::shared_ptr<const BankFileSamples>& file, int program) {
    return file ? file->Find(program) : nullptr;
}

// A WAV entry is looked up by its conversion mode, any other by its source number in the bank
// file. The mode is range-checked before it indexes the array, and each failure gives nullopt,
// which the tooltip shows as "not known".
std::optional<uint64_t> EntryWords(const BankEntry& entry, SampleCatalog& catalog) {
    const std::string& file = entry.file();
    if (entry.isWave()) {
        const auto wave = catalog.WaveFile(file);
        const int mode = entry.number();
        if (wave && mode >= 0 && mode < kConversionModes) {
            return wave->byMode[static_cast<size_t>(mode)];
        }
        return std::nullopt;
    }
    const auto bank = catalog.BankFile(file);
    const auto source = entry.sourceNumber();
    const PresetSamples* preset = bank && source ? bank->Find(*source) : nullptr;
    return preset ? std::optional<uint64_t>(preset->Words()) : std::nullopt;
}

// The default sends the remaining states to None, so a state added to SlotState shows no mark
// until it gets a case here.
SlotDrift DriftOf(SlotState state) {
    switch (state) {
    case SlotState::FileChanged:
        return SlotDrift::FileChanged;
    case SlotState::SlotChanged:
        return SlotDrift::SlotChanged;
    case SlotState::SlotLost:
        return SlotDrift::SlotLost;
    default:
        return SlotDrift::None;
    }
}

} // namespace

SlotMap SlotMap::Build(CardSlots& card, const std::vector<std::string>& entryTexts, SampleCatalog& catalog,
                       const UploadRecord* record) {
    SlotMap map;
    // One BankEntry per text in the same order, so an index is good for both list and entryTexts,
    // and later for cell.entry.
    const std::vector<BankEntry> list(entryTexts.begin(), entryTexts.end());
    std::array<std::vector<int>, kMapBanks> entriesOfBank;
    for (size_t i = 0; i < list.size(); ++i) {
        const int bank = list[i].bank();
        // An entry whose bank lies outside the grid is left out of the map, and so is one whose
        // program does, further down.
        if (bank >= 0 && bank < kMapBanks) {
            entriesOfBank[static_cast<size_t>(bank)].push_back(static_cast<int>(i));
        }
    }
    const std::string emulationFile = card.EmulationFile();
    FileStampLook files;
    std::vector<bool> used(kMapBanks, false);
    for (int bank = 0; bank < kMapBanks; ++bank) {
        const std::string recorded = bank == 0 ? emulationFile : card.RecordedBankFile(bank);
        const std::string bankName = card.BankName(bank);
        const auto& entries = entriesOfBank[static_cast<size_t>(bank)];
        // An untouched bank keeps its default cells and is spared a card query for each program.
        // Bank 0 is not skipped, since the emulation's font may answer there.
        if (bank != 0 && recorded.empty() && bankName.empty() && entries.empty()) {
            continue;
        }
        // file is null both when no file is recorded and when the recorded one cannot be read; the
        // code below treats the two alike.
        const auto file = recorded.empty() ? nullptr : catalog.BankFile(recorded);
        // Entries by slot in list order: the last one is what an upload leaves there.
        std::array<std::vector<int>, kMapPrograms> ofSlot;
        for (int index : entries) {
            const int program = list[static_cast<size_t>(index)].patch();
            if (program >= 0 && program < kMapPrograms) {
                ofSlot[static_cast<size_t>(program)].push_back(index);
            }
        }
        for (int program = 0; program < kMapPrograms; ++program) {
            SlotCell& cell = map.At(bank, program);
            const std::string held = card.InstrumentName(bank, program);
            const auto& here = ofSlot[static_cast<size_t>(program)];
            // Only the slot's last entry is compared with the record, as it is the one an upload
            // leaves there. FileChanged does not clear entryHeld below: the card still holds the
            // upload, only the file on disk has moved on.
            const SlotDrift drift =
                record != nullptr && !here.empty()
                    ? DriftOf(EntryDrift(*record, entryTexts[static_cast<size_t>(here.back())], held, files))
                    : SlotDrift::None;
            // A slot the card changed or lost does not hold its entry, whatever the marker said.
            const bool entryHeld = !here.empty() && list[static_cast<size_t>(here.back())].loaded() &&
                                   drift != SlotDrift::SlotChanged && drift != SlotDrift::SlotLost;
            // What answers without the virtual bank's entries.
            SlotCell under;
            // A preset from the bank's file comes before the name the card reports. That name
            // counts only when the entry is not held, because otherwise it belongs to the entry
            // itself, which would then appear to hide itself.
            if (const PresetSamples* preset = FilePreset(file, program)) {
                under.source = bank == 0 ? SlotSource::EmulationFont : SlotSource::BankFile;
                under.name = preset->name;
                under.file = recorded;
                under.words = preset->Words();
                under.inCardBank = bank == 0;
            } else if (!held.empty() && !entryHeld) {
                // In bank 0 without a readable file, a held name is credited to the emulation's
                // font and the bank's name stands in for the file. In any other case the slot was
                // loaded by itself and has no file to show.
                under.source = bank == 0 && file == nullptr ? SlotSource::EmulationFont : SlotSource::CardLoad;
                under.name = held;
                under.file = bank == 0 && file == nullptr ? bankName : "";
                under.inCardBank = under.source == SlotSource::EmulationFont;
            }
            // Without an entry the slot shows what lies under it. If the file calls the preset
            // "Piano" and the card reports "Grand", the cell reads "Grand" but keeps the file's
            // word count.
            if (here.empty()) {
                cell = under;
                if (!held.empty() && cell.source != SlotSource::Nothing) {
                    cell.name = held; // the card's own word for what answers
                }
            } else {
                const int index = here.back();
                const BankEntry& entry = list[static_cast<size_t>(index)];
                cell.source = entryHeld ? SlotSource::EntryUploaded : SlotSource::EntryPending;
                cell.name = entry.displayName();
                cell.file = entry.file();
                cell.words = EntryWords(entry, catalog);
                cell.entry = index;
                cell.drift = drift;
                // Only the nearest hidden source is named, and an earlier entry comes before the
                // font, file or card load. If entries 4, 9 and 12 share the slot, 12 is shown,
                // here[3 - 2] gives 9 as the hidden one, and 4 is not mentioned.
                if (here.size() > 1) {
                    cell.hides = "the entry " +
                                 list[static_cast<size_t>(here[here.size() - 2])].displayName() +
                                 " of the same slot";
                } else if (under.source == SlotSource::EmulationFont) {
                    cell.hides = "the emulation's " + (under.name.empty() ? std::string("preset") : under.name);
                } else if (under.source == SlotSource::BankFile) {
                    cell.hides = under.name + " of the bank file " + under.file;
                } else if (under.source == SlotSource::CardLoad) {
                    cell.hides = under.name + ", which the card holds";
                } else if (bank == 0 && file == nullptr && !bankName.empty()) {
                    // The uploaded entry answers in the card's place; its own font answers every program.
                    cell.hides = "the emulation's preset of " + bankName;
                }
            }
            // One cell with a source is enough to count the whole bank as used.
            if (cell.source != SlotSource::Nothing) {
                used[static_cast<size_t>(bank)] = true;
            }
        }
    }
    // Bank 0 leads whether used or not, then the used banks ascending, then the rest, so each bank
    // gets exactly one row. With banks 5 and 9 used the order is 0, 5, 9, 1, 2, 3, 4, 6 and so on.
    map.order_.push_back(0);
    for (int bank = 1; bank < kMapBanks; ++bank) {
        if (used[static_cast<size_t>(bank)]) {
            map.order_.push_back(bank);
        }
    }
    // Taken between the two loops, while order_ holds only bank 0 and the used banks: 3 in the
    // case of 5 and 9. Bank 0 is counted even when it is empty.
    map.usedBanks_ = static_cast<int>(map.order_.size());
    for (int bank = 1; bank < kMapBanks; ++bank) {
        if (!used[static_cast<size_t>(bank)]) {
            map.order_.push_back(bank);
        }
    }
    return map;
}

// Sources other than entries return their letter at once; only entries go on to collect marks, in
// a fixed order of source, "!" and drift. An uploaded entry that hides something and whose file
// has changed reads "E+!~".
std::string CellText(const SlotCell& cell) {
    std::string text;
    switch (cell.source) {
    case SlotSource::Nothing:
        return "";
    case SlotSource::EmulationFont:
        return "F";
    case SlotSource::BankFile:
        return "B";
    case SlotSource::CardLoad:
        return "C";
    case SlotSource::EntryPending:
        text = "E";
        break;
    case SlotSource::EntryUploaded:
        text = "E+";
        break;
    }
    if (!cell.hides.empty()) {
        text += "!";
    }
    switch (cell.drift) {
    case SlotDrift::None:
        return text;
    case SlotDrift::FileChanged:
        return text + "~";
    case SlotDrift::SlotChanged:
        return text + "#";
    case SlotDrift::SlotLost:
        return text + "?";
    }
    return text;
}

// Puts one fact on each line and leaves out the file, hides and drift lines when there is nothing
// to say. The memory line appears for each slot that has a source.
std::string CellDescription(const SlotCell& cell, int bank, int program) {
    std::string text = ThreeDigits(bank) + ":" + ThreeDigits(program) + " ";
    switch (cell.source) {
    case SlotSource::Nothing:
        return text + "- nothing answers here";
    case SlotSource::EmulationFont:
        text += cell.name + "\nthe emulation's font";
        break;
    case SlotSource::BankFile:
        text += cell.name + "\nthe bank file";
        break;
    case SlotSource::CardLoad:
        text += cell.name + "\nheld by the card, loaded into this slot alone";
        break;
    case SlotSource::EntryPending:
        text += cell.name + "\nan entry of the virtual bank, not uploaded";
        break;
    case SlotSource::EntryUploaded:
        text += cell.name + "\nan entry of the virtual bank, uploaded";
        break;
    }
    if (!cell.file.empty()) {
        text += "\nfile: " + cell.file;
    }
    // Tested before words because a preset of bank 0's font carries a word count too, yet is to be
    // shown as part of the card's own bank.
    if (cell.inCardBank) {
        text += "\nmemory: the card's own bank";
    } else if (cell.words) {
        text += "\nmemory: " + KilobyteText(*cell.words);
    } else {
        text += "\nmemory: not known";
    }
    // Build words hides as a phrase that can follow "hides" directly, such as "the entry X of the
    // same slot"; new wording there must still read well here.
    if (!cell.hides.empty()) {
        text += "\nhides " + cell.hides;
    }
    switch (cell.drift) {
    case SlotDrift::None:
        break;
    case SlotDrift::FileChanged:
        text += "\nthe file changed on disk since its upload: the card still plays the old one";
        break;
    case SlotDrift::SlotChanged:
        text += "\nthe card holds something else here now: changed by another program";
        break;
    case SlotDrift::SlotLost:
        text += "\nthe card lost its upload: the slot was cleared or the card started again";
        break;
    }
    return text;
}

} // namespace kestravo
