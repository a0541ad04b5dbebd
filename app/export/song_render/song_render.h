#pragma once
// A Standard MIDI File rendered through the virtual bank into a WAV or FLAC file, offline: the card's
// synthesizer in this process (offline_card.h) with the bank's entries at their slots, bank 0 as the
// card's emulation plays it and the bank's reverb and chorus types, as fast as the computer renders.
// The running card is not touched. Entries whose file is missing or that the card refuses are left
// out and named; nothing is written when the song cannot be read or the file cannot be written, and
// an existing file is replaced only by a complete new one.
#include "app/core/bank/bank_file.h"
#include "app/ui/wave_parameters/wave_conversion.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace kestravo {

struct SongRenderRequest {
    std::vector<RecordedUserBank> userBanks; // loaded whole, before the entries, as the card holds them
    std::vector<std::string> entries;        // entry texts
    int reverbType = -1;                     // -1: the type the card starts with
    int chorusType = -1;
    std::string songFile; // DOS or host paths
    std::string outFile;  // ".flac" (any case): FLAC; else WAV; 16-bit stereo either way
};

struct SongRenderReport {
    bool written = false;
    std::vector<std::string> leftOut; // entry texts, user banks as "User bank 003 - C:\\SBK\\A.SBK"
    std::string message;              // what to tell the user; "" when written with every entry
    double songSeconds = 0;           // the length of what was written
    double renderSeconds = 0;         // how long rendering took
    bool cancelled = false;           // stopped on request: nothing written
};

// "Rendered 3:00 of sound in 9.8 s, 18.4 times as fast as it plays." for a written report.
std::string RenderSpeedText(const SongRenderReport& report);

// What a render running on another thread shows and is told: the part of the song rendered (0 to
// 1) and a request to stop, after which nothing is written.
struct RenderProgress {
    std::atomic<double> done{0};
    std::atomic<bool> cancel{false};
};

class SongRenderJob;
struct SongRenderJobEnd {
    void operator()(SongRenderJob* job) const;
};
using SongRenderJobPtr = std::unique_ptr<SongRenderJob, SongRenderJobEnd>;

class SongRender {
public:
    // `cpuCores`: threads that render voices; 0: as many as the computer has, up to six.
    explicit SongRender(WaveConversion& waves, int cpuCores = 0);
    // All of it on this thread.
    SongRenderReport Render(const SongRenderRequest& request);

    // In two steps, for a render on another thread. Begin (on this thread: the bank's entries are
    // converted and loaded here) gives nullptr with the reason in `report` when nothing can be
    // rendered; Run may go on any thread and touches only the job.
    SongRenderJobPtr Begin(const SongRenderRequest& request, SongRenderReport& report);
    static SongRenderReport Run(SongRenderJob& job, RenderProgress* progress);

private:
    WaveConversion& waves_;
    int cpuCores_;
};

} // namespace kestravo
