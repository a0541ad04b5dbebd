#include "data/music/demo_music.h"

#include "contracts/midi_status.h"

#include <algorithm>
#include <array>
#include <string>

namespace kestravo::music {

namespace {

constexpr uint32_t kEighth = kTicksPerQuarter / 2;
constexpr uint32_t kBar = kTicksPerQuarter * 4;
constexpr uint32_t kTempo = 535714; // microseconds per quarter note: 112 beats a minute
constexpr uint8_t kDrums = 9;

struct Event {
    uint32_t tick;
    int order; // at one tick: note-offs first, then settings, then note-ons
    std::vector<uint8_t> bytes;
};

class Track {
public:
    void Meta(uint32_t tick, uint8_t type, std::vector<uint8_t> data) {
        std::vector<uint8_t> bytes{0xFF, type, static_cast<uint8_t>(data.size())};
        bytes.insert(bytes.end(), data.begin(), data.end());
        events_.push_back({tick, 1, bytes});
    }
    void Name(const std::string& name) { Meta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end())); }
    void Program(uint8_t channel, uint8_t program) {
        events_.push_back({0, 1, {static_cast<uint8_t>(contracts::midi::kProgramChange | channel), program}});
    }
    void Controller(uint8_t channel, uint8_t controller, uint8_t value) {
        events_.push_back(
            {0, 1, {static_cast<uint8_t>(contracts::midi::kControlChange | channel), controller, value}});
    }
    void Note(uint8_t channel, uint32_t tick, uint32_t length, uint8_t key, uint8_t velocity) {
        events_.push_back(
            {tick, 2, {static_cast<uint8_t>(contracts::midi::kNoteOn | channel), key, velocity}});
        events_.push_back(
            {tick + length, 0, {static_cast<uint8_t>(contracts::midi::kNoteOff | channel), key, 0}});
    }

    // The "MTrk" chunk: events in time order with their delta times, then the end of the track.
    std::vector<uint8_t> Chunk() const {
        std::vector<Event> events = events_;
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> data;
        uint32_t last = 0;
        for (const Event& event : events) {
            AppendDelta(data, event.tick - last);
            data.insert(data.end(), event.bytes.begin(), event.bytes.end());
            last = event.tick;
        }
        AppendDelta(data, 0);
        data.insert(data.end(), {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
        AppendBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
        chunk.insert(chunk.end(), data.begin(), data.end());
        return chunk;
    }

    static void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
            out.push_back(static_cast<uint8_t>(value >> shift));
        }
    }

private:
    static void AppendDelta(std::vector<uint8_t>& out, uint32_t value) {
        uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = value & 0x7F;
            value >>= 7;
        } while (value != 0);
        while (count > 1) {
            out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
        }
        out.push_back(groups[0]);
    }

    std::vector<Event> events_;
};

// One chord per bar: the bass root and the pad's three notes.
struct Chord {
    uint8_t root;
    std::array<uint8_t, 3> pad;
};
constexpr Chord kAm{45, {57, 60, 64}}, kF{41, {53, 57, 60}}, kC{48, {55, 60, 64}}, kG{43, {55, 59, 62}},
    kEm{40, {52, 55, 59}}, kDm{38, {50, 53, 57}}, kE{40, {52, 56, 59}};

// Two bars of introduction, the theme (8 bars), its answer (8 bars) and two bars of the closing chord.
const std::vector<Chord>& Harmony() {
    static const std::vector<Chord> bars{kAm, kF, kAm, kF,  kC,  kG, kAm, kF, kC,  kG,
                                         kF,  kG, kEm, kAm, kDm, kG, kC,  kE, kAm, kAm};
    return bars;
}
constexpr uint32_t kThemeBar = 2;
constexpr uint32_t kAnswerBar = 10;
constexpr uint32_t kClosingBar = 18;

// The melody in eighths (key, length); key 0 is a rest.
struct Step {
    uint8_t key;
    uint8_t eighths;
};
const std::vector<Step>& Melody() {
    static const std::vector<Step> steps{// The theme.
                                         {76, 2},
                                         {81, 2},
                                         {79, 1},
                                         {76, 1},
                                         {74, 2},
                                         {72, 3},
                                         {74, 1},
                                         {76, 4},
                                         {79, 2},
                                         {76, 2},
                                         {72, 1},
                                         {74, 1},
                                         {76, 2},
                                         {74, 6},
                                         {0, 2},
                                         {76, 1},
                                         {81, 1},
                                         {83, 1},
                                         {84, 1},
                                         {83, 2},
                                         {81, 2},
                                         {81, 2},
                                         {79, 1},
                                         {77, 1},
                                         {76, 4},
                                         {76, 2},
                                         {79, 2},
                                         {84, 2},
                                         {83, 1},
                                         {81, 1},
                                         {83, 4},
                                         {79, 4},
                                         // The answer.
                                         {81, 3},
                                         {84, 1},
                                         {81, 2},
                                         {77, 2},
                                         {79, 3},
                                         {83, 1},
                                         {86, 4},
                                         {88, 2},
                                         {86, 1},
                                         {83, 1},
                                         {79, 2},
                                         {83, 2},
                                         {84, 6},
                                         {0, 2},
                                         {86, 2},
                                         {84, 1},
                                         {81, 1},
                                         {77, 2},
                                         {81, 2},
                                         {83, 2},
                                         {81, 1},
                                         {79, 1},
                                         {74, 4},
                                         {76, 2},
                                         {79, 2},
                                         {84, 2},
                                         {88, 2},
                                         {80, 4},
                                         {83, 4},
                                         // The close.
                                         {81, 16}};
    return steps;
}

Track Conductor() {
    Track track;
    track.Name("KESTRAVO");
    track.Meta(0, 0x58, {4, 2, 24, 8}); // 4/4
    track.Meta(0, 0x51,
               {static_cast<uint8_t>(kTempo >> 16), static_cast<uint8_t>(kTempo >> 8),
                static_cast<uint8_t>(kTempo)});
    return track;
}

Track Lead() {
    constexpr uint8_t channel = 0;
    Track track;
    track.Name("Lead");
    track.Program(channel, 81); // sawtooth lead
    track.Controller(channel, 7, 92);
    track.Controller(channel, 91, 60);
    uint32_t tick = kThemeBar * kBar;
    for (const Step& step : Melody()) {
        const uint32_t length = step.eighths * kEighth;
        if (step.key != 0) {
            track.Note(channel, tick, length - 20, step.key, 100);
        }
        tick += length;
    }
    return track;
}

Track Pad() {
    constexpr uint8_t channel = 1;
    Track track;
    track.Name("Pad");
    track.Program(channel, 89); // warm pad
    track.Controller(channel, 7, 78);
    track.Controller(channel, 91, 90);
    const auto& bars = Harmony();
    for (uint32_t bar = 0; bar < bars.size(); ++bar) {
        const bool closing = bar >= kClosingBar;
        if (closing && bar > kClosingBar) {
            continue; // the closing chord is held over both bars
        }
        for (uint8_t key : bars[bar].pad) {
            track.Note(channel, bar * kBar, closing ? 2 * kBar : kBar - 10, key, 64);
        }
    }
    return track;
}

Track Bass() {
    constexpr uint8_t channel = 2;
    Track track;
    track.Name("Bass");
    track.Program(channel, 38); // synth bass
    track.Controller(channel, 7, 100);
    const auto& bars = Harmony();
    // Root, root, fifth, octave, fifth in eighths 2, 1, 1, 2, 2.
    const std::array<std::pair<int, uint32_t>, 5> pattern{{{0, 2}, {0, 1}, {7, 1}, {12, 2}, {7, 2}}};
    for (uint32_t bar = 0; bar < kClosingBar; ++bar) {
        uint32_t tick = bar * kBar;
        for (const auto& [interval, eighths] : pattern) {
            track.Note(channel, tick, eighths * kEighth - 30, static_cast<uint8_t>(bars[bar].root + interval),
                       96);
            tick += eighths * kEighth;
        }
    }
    track.Note(channel, kClosingBar * kBar, 2 * kBar, kAm.root - 12, 100);
    return track;
}

Track Drums() {
    constexpr uint8_t kick = 36, snare = 38, hat = 42, crash = 49;
    Track track;
    track.Name("Drums");
    track.Controller(kDrums, 7, 100);
    for (uint32_t bar = 0; bar < kClosingBar; ++bar) {
        const uint32_t start = bar * kBar;
        const bool intro = bar < kThemeBar;
        for (uint32_t eighth = 0; eighth < 8; ++eighth) {
            track.Note(kDrums, start + eighth * kEighth, kEighth / 2, hat, eighth % 2 == 0 ? 84 : 60);
        }
        track.Note(kDrums, start, kEighth, kick, 110);
        track.Note(kDrums, start + 4 * kEighth, kEighth, kick, 100);
        if (!intro) {
            track.Note(kDrums, start + 5 * kEighth, kEighth, kick, 80);
            track.Note(kDrums, start + 2 * kEighth, kEighth, snare, 100);
            track.Note(kDrums, start + 6 * kEighth, kEighth, snare, 104);
        }
        if (bar == kThemeBar || bar == kAnswerBar) {
            track.Note(kDrums, start, kBar / 2, crash, 100);
        }
    }
    track.Note(kDrums, kClosingBar * kBar, kBar, crash, 110);
    track.Note(kDrums, kClosingBar * kBar, kEighth, kick, 120);
    return track;
}

} // namespace

std::vector<uint8_t> ComposeDemoMusic() {
    const Track tracks[] = {Conductor(), Lead(), Pad(), Bass(), Drums()};
    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    Track::AppendBigEndian(file, std::size(tracks), 2);
    Track::AppendBigEndian(file, kTicksPerQuarter, 2);
    for (const Track& track : tracks) {
        const std::vector<uint8_t> chunk = track.Chunk();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace kestravo::music
