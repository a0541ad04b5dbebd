#pragma once
// A Standard MIDI File rendered through the virtual bank into a WAV or FLAC file, offline: the card's
// synthesizer in this process (offline_card.h) with the bank's entries at their slots, bank 0 as the
// card's emulation plays it and the bank's reverb and chorus types, as fast as the computer renders.
// The running card is not touched. Entries whose file is missing or that the card refuses are left
// out and named; nothing is written when the song cannot be read or the file cannot be written, and
// an existing file is replaced only by a complete new one.
#include "wave_conversion.h"

#include <string>
#include <vector>

namespace kestravo {

struct SongRenderRequest {
    std::vector<std::string> entries; // entry texts
    int reverbType = -1;              // -1: the type the card starts with
    int chorusType = -1;
    std::string songFile; // DOS or host paths
    std::string outFile;  // ".flac" (any case): FLAC; else WAV; 16-bit stereo either way
};

struct SongRenderReport {
    bool written = false;
    std::vector<std::string> leftOut; // entry texts
    std::string message;              // what to tell the user; "" when written with every entry
    double songSeconds = 0;           // the length of what was written
    double renderSeconds = 0;         // how long rendering took
};

// "Rendered 3:00 of sound in 9.8 s, 18.4 times as fast as it plays." for a written report.
std::string RenderSpeedText(const SongRenderReport& report);

class SongRender {
public:
    // `cpuCores`: threads that render voices; 0: as many as the computer has, up to six.
    SongRender(WaveConversion& waves, int cpuCores = 0) : waves_(waves), cpuCores_(cpuCores) {}
    SongRenderReport Render(const SongRenderRequest& request);

private:
    WaveConversion& waves_;
    int cpuCores_;
};

} // namespace kestravo
