// The shipped demo music, KESTRAVO.MID next to the program: it is the composed piece, and the
// sequencer plays it from start to end, every note ended, on a clock the test moves.
#include "data/music/demo_music.h"
#include "lib/exports/talmiron.h"
#include "platform/midi.h"
#include "platform/sequencer.h"
#include "tests/lib/midi/manual_clock.h"
#include "tests/lib/midi/midi_environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

namespace {

// The directory macro must expand to a string literal, since it is joined to the file name at
// compile time.
constexpr const char* kShippedMusic = KESTRAVO_OUTPUT_DIR "/KESTRAVO.MID";

// A missing file reads as an empty vector and fails the comparison. The size is asserted because
// the lines below index the 14 bytes of the header chunk: tag, length, then format, track count
// and timing as big-endian pairs, so 0x01 0xE0 gives 480.
TEST(DemoMusic, TheFileNextToTheProgramIsTheComposedPieceWithQuarterNoteTiming) {
    std::ifstream in(kShippedMusic, std::ios::binary);
    const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    const std::vector<uint8_t> composed = kestravo::music::ComposeDemoMusic();
    EXPECT_EQ(shipped, composed);
    ASSERT_GE(composed.size(), 14u);
    EXPECT_EQ(std::string(composed.begin(), composed.begin() + 4), "MThd");
    EXPECT_EQ(composed[9], 1);                          // format 1
    EXPECT_EQ(composed[11], 5);                         // five tracks
    EXPECT_EQ((composed[12] << 8) | composed[13], 480); // ticks per quarter note
}

TEST(DemoMusic, PlaysEveryInstrumentToTheEndAndEndsEveryNote) {
    miditest::UseLoopback();
    auto clock = std::make_shared<miditest::ManualClock>();
    platform::SetSequencerClock(clock);
    const uint32_t result = AWEPLAYMIDI(kShippedMusic);
    ASSERT_EQ(result >> 16, 0u) << "error " << (result >> 16);

    // Advance returns false once nothing is left to play; the limit of 120 seconds ends the loop
    // if that never happens.
    while (clock->Advance(50'000) && clock->ElapsedMicros() < 120'000'000) {
    }
    const uint64_t length = clock->ElapsedMicros();
    // Copied before the stop, so that only what the sequencer played is examined.
    const std::vector<uint32_t> sent = platform::LoopbackSent();
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
    platform::SetSequencerClock(nullptr);

    // Twenty bars of 4/4 at 112 beats a minute.
    EXPECT_NEAR(static_cast<double>(length) / 1e6, 20 * 4 * 60.0 / 112, 0.5);
    std::map<uint32_t, int> programs;
    std::set<uint32_t> channelsWithNotes;
    std::map<uint32_t, int> sounding; // channel and key
    for (uint32_t message : sent) {
        // A message packs the status in its low byte and the data bytes above it: 0x00643C90 is a
        // note-on for channel 0, key 60, velocity 100.
        const uint32_t status = message & 0xF0;
        const uint32_t channel = message & 0x0F;
        const uint32_t key = (message >> 8) & 0x7F;
        const uint32_t velocity = (message >> 16) & 0x7F;
        if (status == 0xC0) {
            programs[channel] = static_cast<int>(key);
        } else if (status == 0x90 && velocity > 0) {
            channelsWithNotes.insert(channel);
            ++sounding[channel << 8 | key];
        } else if (status == 0x80 || status == 0x90) {
            // Also reached by a note-on with velocity 0, which MIDI treats as a note-off. A note
            // ended more often than started goes negative and fails the check for 0 below.
            --sounding[channel << 8 | key];
        }
    }
    EXPECT_EQ(programs, (std::map<uint32_t, int>{{0, 81}, {1, 89}, {2, 38}}));
    // Channel 9, counted from 0, is the General MIDI drum channel: it plays notes but gets no
    // program change.
    EXPECT_EQ(channelsWithNotes, (std::set<uint32_t>{0, 1, 2, 9}));
    for (const auto& [note, count] : sounding)
        EXPECT_EQ(count, 0) << "channel " << (note >> 8) << " key " << (note & 0xFF);
}

} // namespace
