#include "app/planning/memory_plan/memory_plan.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kestravo {

namespace {

// What one slot holds in the walk: the samples of one file, or words of its own (a WAV entry).
struct SlotHolding {
    std::string identity; // "" for words of its own
    std::vector<soundfont::SampleUse> samples;
    uint64_t ownWords = 0;
    bool known = true;
};

// The card's count: each sample of a file once, however many slots hold it.
class MemoryCount {
public:
    uint64_t used() const { return used_; }
    void Add(const SlotHolding& holding) {
        used_ += holding.ownWords;
        auto& counts = held_[holding.identity];
        for (const soundfont::SampleUse& use : holding.samples) {
            if (counts[use.index]++ == 0) {
                used_ += use.words;
            }
        }
    }
    void Remove(const SlotHolding& holding) {
        used_ -= holding.ownWords;
        auto& counts = held_[holding.identity];
        for (const soundfont::SampleUse& use : holding.samples) {
            if (--counts[use.index] == 0) {
                used_ -= use.words;
            }
        }
    }
    // What Add would add, without adding.
    uint64_t Adds(const SlotHolding& holding) const {
        uint64_t added = holding.ownWords;
        const auto file = held_.find(holding.identity);
        for (const soundfont::SampleUse& use : holding.samples) {
            if (file == held_.end() || file->second.count(use.index) == 0 || file->second.at(use.index) == 0) {
                added += use.words;
            }
        }
        return added;
    }

private:
    std::map<std::string, std::unordered_map<uint32_t, uint32_t>> held_;
    uint64_t used_ = 0;
};

// What the entry puts into its slot; nullopt when the card will refuse it for its file.
std::optional<SlotHolding> HoldingOf(const BankEntry& entry, SampleCatalog& catalog) {
    const std::string& file = entry.file();
    if (entry.isWave()) {
        // A sound file is converted whatever it holds (one the converter cannot take gives an
        // instrument without samples), so it never stops the walk; its words are known for the
        // WAV files the converter reads, else counted as none.
        const auto wave = catalog.WaveFile(file);
        const int mode = entry.number();
        if (!wave || mode < 0 || mode >= kConversionModes || !wave->byMode[static_cast<size_t>(mode)]) {
            return SlotHolding{"", {}, 0, false};
        }
        return SlotHolding{"", {}, *wave->byMode[static_cast<size_t>(mode)], true};
    }
    const auto source = entry.sourceNumber();
    const auto bank = catalog.BankFile(file);
    const PresetSamples* preset = bank && source ? bank->Find(*source) : nullptr;
    if (preset == nullptr) {
        return std::nullopt;
    }
    return SlotHolding{bank->identity, preset->samples, 0};
}

uint64_t WordsOf(const SlotHolding& holding) {
    uint64_t words = holding.ownWords;
    for (const soundfont::SampleUse& use : holding.samples) {
        words += use.words;
    }
    return words;
}

} // namespace

MemoryPlan PlanUpload(const std::vector<std::string>& entryTexts, CardMemory card, SampleCatalog& catalog) {
    MemoryPlan plan;
    plan.totalWords = uint64_t{card.totalKilobytes} * kWordsPerKilobyte;
    plan.freeWords = std::min<uint64_t>(uint64_t{card.freeKilobytes} * kWordsPerKilobyte, plan.totalWords);

    std::vector<BankEntry> entries;
    std::vector<std::optional<SlotHolding>> holdings;
    entries.reserve(entryTexts.size());
    holdings.reserve(entryTexts.size());
    for (const std::string& text : entryTexts) {
        entries.emplace_back(text);
        holdings.push_back(HoldingOf(entries.back(), catalog));
    }

    // The slots as the card holds them now, as far as its answers tell: the marked entries (the
    // last one of a slot in list order, as the last upload left it).
    std::map<std::string, SlotHolding> slots;
    for (size_t i = 0; i < entryTexts.size(); ++i) {
        if (entries[i].loaded() && holdings[i]) {
            slots[std::string(entries[i].slotKey())] = *holdings[i];
        }
    }
    MemoryCount count;
    for (const auto& [key, holding] : slots) {
        count.Add(holding);
    }
    plan.releasedWords = std::min(count.used(), plan.totalWords - plan.freeWords);
    // Everything else the card holds stays through the upload.
    const uint64_t others = plan.totalWords - plan.freeWords - plan.releasedWords;

    MemoryCount whole;
    for (size_t i = 0; i < entryTexts.size(); ++i) {
        PlannedEntry entry;
        entry.text = entryTexts[i];
        const std::optional<SlotHolding>& holding = holdings[i];
        if (holding) {
            entry.ownWords = WordsOf(*holding);
            entry.memoryKnown = holding->known;
            whole.Add(*holding);
        }
        if (plan.firstRefused >= 0) {
            entry.fit = EntryFit::NotReached;
        } else if (!holding) {
            entry.fit = EntryFit::Unreadable;
        } else {
            const std::string key(entries[i].slotKey());
            const auto old = slots.find(key);
            if (old != slots.end()) {
                count.Remove(old->second);
            }
            entry.addedWords = count.Adds(*holding);
            if (others + count.used() + entry.addedWords > plan.totalWords) {
                entry.fit = EntryFit::NoRoom;
                // The card keeps the slot without the old holding (the upload replaced it first).
                if (old != slots.end()) {
                    slots.erase(old);
                }
            } else {
                count.Add(*holding);
                slots[key] = *holding;
            }
        }
        if (entry.fit == EntryFit::NoRoom || entry.fit == EntryFit::Unreadable) {
            plan.firstRefused = static_cast<int>(i);
        }
        entry.usedAfter = others + count.used();
        plan.entries.push_back(std::move(entry));
    }
    plan.bankWords = whole.used();
    return plan;
}

std::string KilobyteText(uint64_t words) {
    return std::to_string((words + kWordsPerKilobyte - 1) / kWordsPerKilobyte) + " KB";
}

std::string UploadQuestion(const MemoryPlan& plan) {
    const PlannedEntry& first = plan.entries.at(static_cast<size_t>(plan.firstRefused));
    const size_t after = plan.entries.size() - static_cast<size_t>(plan.firstRefused) - 1;
    std::string text = "The upload will stop at " + BankEntry(first.text).displayName() + " [" +
                       std::to_string(plan.firstRefused + 1) + " of " + std::to_string(plan.entries.size()) +
                       "]";
    if (first.fit == EntryFit::Unreadable) {
        text += ": its file cannot be read or holds no such instrument.";
    } else {
        text += ": it needs " + KilobyteText(first.addedWords) + ", " +
                KilobyteText(plan.totalWords - std::min(plan.totalWords, first.usedAfter)) +
                " of the card's sample memory will be free then.";
    }
    if (after > 0) {
        text += " The " + std::to_string(after) + (after == 1 ? " entry" : " entries") +
                " after it will not be loaded either.";
    }
    text += "\n\nThe whole bank needs " + KilobyteText(plan.bankWords) + "; the card has " +
            KilobyteText(plan.totalWords) + " (" + KilobyteText(plan.freeWords + plan.releasedWords) +
            " for this bank).\n\nUpload anyway?";
    return text;
}

} // namespace kestravo
