#pragma once
// A recording stand-in for libtalmiron.so: every export appends its call to `calls` and answers
// with the configured result.
#include "talmiron_api.h"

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
    std::vector<std::string> calls;

    // The table pointing at this fake; only one fake is live at a time.
    TalmironApi Install();
    ~FakeTalmiron();
    bool Called(const std::string& call) const;
};

} // namespace kestravo::testing
