#pragma once
// A recording stand-in for libtalmiron.so: every export appends its call to `calls` and answers
// with the configured result.
#include "talmiron_api.h"

#include <string>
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
    std::vector<std::string> calls;

    // The table pointing at this fake; only one fake is live at a time.
    TalmironApi Install();
    ~FakeTalmiron();
    bool Called(const std::string& call) const;
};

} // namespace kestravo::testing
