#pragma once
// A recording stand-in for libtalmiron.so: every export appends its call to `calls` and answers
// with the configured result.
#include "app/core/common/talmiron_api.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestravo::testing {

struct FakeTalmiron {
    int16_t managerResult = 1;
    int16_t driverResult = 1;
    int16_t midiOpenResult = 1;
    std::string droppedFile;
    // A note-on reported for every MIDI message when set.
    bool midiIsNoteOn = false;
    uint16_t midiNote = 0;
    uint16_t midiVelocity = 0;
    // SBK files by path: their "phdr" chunk data, copied as the library does (result 5 when the
    // buffer is too small, 1 for a path not listed).
    std::map<std::string, std::vector<uint8_t>> presetHeaders;
    // WAV files by path: the conversion modes they accept.
    std::map<std::string, std::vector<int16_t>> wavModes;
    // The instrument names the card reports, by (bank, instrument).
    std::map<std::pair<int, int>, std::string> slotNames;
    // Non-zero answers of AWEGETUSERINSTRUMENT, by (bank, instrument).
    std::map<std::pair<int, int>, int32_t> slotResults;
    std::vector<std::string> calls;
    // The output paths given to AWEWRITESBK, which writes a small file there.
    std::vector<std::string> writtenSbkFiles;
    // The answers of AWEWRITESF2: for the whole file and for each preset.
    int16_t sf2Result = 0;
    int16_t sf2PresetResult = 0;

    // The card's banks and memory.
    std::map<int, std::string> bankNames; // AWEGETUSERBANK; "" when absent
    int32_t bankNameResult = 0;
    uint32_t dram = 0;      // AWEQUERYDRAM: total KB << 16 | free KB
    uint32_t refusal = 0;   // AWEQUERYREFUSAL: needed KB << 16 | free KB of the last refused load
    int32_t cardResult = 0; // answer of the bank loads, refreshes, clears and the emulation change
    // Called after each of those, to change the card's contents.
    std::function<void(const std::string& call)> onCardChange;

    // The effects.
    uint32_t effectTypes = 0; // AWEGETFX: chorus << 16 | reverb

    // The table pointing at this fake; only one fake is live at a time.
    TalmironApi Install();
    ~FakeTalmiron();
    bool Called(const std::string& call) const;
    // How many recorded calls begin with `prefix`.
    int CallsStartingWith(const std::string& prefix) const;
};

} // namespace kestravo::testing
