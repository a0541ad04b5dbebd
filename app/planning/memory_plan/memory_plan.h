#pragma once
// The sample memory an upload of the virtual bank needs, planned before it runs: the entries in
// upload order, each with the memory its preset takes and what it adds at its turn (samples an
// earlier entry of the same file already brought count once), the card's use after it, and
// whether the card can take it. The walk of an upload stops at the first entry the card refuses,
// so every entry after it is not loaded either.
//
// What the card holds now is known from its answers: the slots that hold their entry (load marker
// "+") hold that entry's samples, which the upload replaces; everything else the card holds stays.
#include "app/planning/memory_plan/sample_catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr uint64_t kWordsPerKilobyte = 512;

// AWEQUERYDRAM's answer: the total and the free part in kilobytes.
struct CardMemory {
    uint32_t totalKilobytes = 0;
    uint32_t freeKilobytes = 0;
    static CardMemory FromDram(uint32_t dram) { return {dram >> 16, dram & 0xFFFF}; }
};

enum class EntryFit {
    Fits,
    NoRoom,      // the card refuses it: its samples do not fit
    Unreadable,  // its file cannot be read, or holds no such preset: the card refuses it too
    NotReached,  // after an entry the card refuses: the walk has stopped
};

struct PlannedEntry {
    std::string text;
    uint64_t ownWords = 0;  // all samples of its preset (a WAV entry: the words of its mode)
    uint64_t addedWords = 0; // what it adds at its turn
    uint64_t usedAfter = 0;  // the card's use after its load, words
    EntryFit fit = EntryFit::Fits;
    bool memoryKnown = true; // false for a sound file the planner cannot read (counted as none)
};

struct MemoryPlan {
    std::vector<PlannedEntry> entries; // in upload order
    uint64_t bankWords = 0;            // the whole bank, every sample once
    uint64_t totalWords = 0;
    uint64_t freeWords = 0;     // free now
    uint64_t releasedWords = 0; // held now by slots that hold their entry, taken back by the upload
    int firstRefused = -1;      // the entry the walk stops at, -1 when the upload completes

    bool Completes() const { return firstRefused < 0; }
};

// `entryTexts` in list order (the upload's order). Sound-file entries are converted afresh, so
// each counts whole; only RIFF WAV files are measured, other sound files count as none.
MemoryPlan PlanUpload(const std::vector<std::string>& entryTexts, CardMemory card, SampleCatalog& catalog);

// Kilobytes as the card counts them, rounded up: "12 KB".
std::string KilobyteText(uint64_t words);
// The question before an upload the plan says will not complete.
std::string UploadQuestion(const MemoryPlan& plan);

} // namespace kestravo
