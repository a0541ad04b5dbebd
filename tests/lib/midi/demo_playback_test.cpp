// Playing a Standard MIDI File through the sequencer to the loopback, on a clock the test moves.
#include "lib/exports/talmiron.h"
#include "platform/midi.h"
#include "platform/sequencer.h"
#include "tests/lib/midi/manual_clock.h"
#include "tests/lib/midi/midi_environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Writes the highest byte first, as Standard MIDI Files require: 96 in two bytes becomes 0x00
// 0x60.
void AppendBigEndian(Bytes& to, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        to.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The tag must have at least four characters, of which exactly four are copied. The length counts
// the body alone, without the eight bytes of tag and length.
Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes chunk(tag, tag + 4);
    AppendBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
    Append(chunk, body);
    return chunk;
}

// Format 0, one track, 96 ticks per quarter note.
Bytes Smf(const Bytes& track, uint16_t tracks = 1) {
    Bytes header;
    AppendBigEndian(header, 0, 2);
    // Changes only the count the header declares; a single track chunk follows whatever the
    // number, which lets a test declare a track that isn't there.
    AppendBigEndian(header, tracks, 2);
    AppendBigEndian(header, 96, 2);
    Bytes file = Chunk("MThd", header);
    Append(file, Chunk("MTrk", track));
    return file;
}

// 120 beats per minute: a quarter note (96 ticks) lasts 500 ms.
const Bytes kSong = {
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500000 us per quarter
    0x00, 0xC0, 0x05,                         // program 5
    0x00, 0x90, 0x3C, 0x64,                   // note-on 60
    0x60, 0x90, 0x3C, 0x00,                   // 500 ms: note-on 60 with velocity 0
    0x00, 0x90, 0x40, 0x50,                   // note-on 64
    0x60, 0x80, 0x40, 0x00,                   // 1000 ms: note-off 64
    0x00, 0xFF, 0x2F, 0x00,                   // end of track
};

// What kSong must send, with the status in the low byte: 0x00643C90 is 0x90 0x3C 0x64. The tempo
// and end-of-track events are for the player and send nothing, so seven events give five messages.
constexpr uint32_t kSongMessages[] = {0x000005C0, 0x00643C90, 0x00003C90, 0x00504090, 0x00004080};
// Runs parallel to kSongMessages: entry i is when message i is due.
constexpr uint64_t kSongTimesMs[] = {0, 0, 500, 500, 1000};

constexpr uint64_t kStepMicros = 10000;
constexpr uint64_t kBlockMicros = 1000;      // the sequencer plays in blocks of this length
constexpr uint64_t kToleranceMicros = 15000; // one step and one block

std::vector<uint32_t> AllNotesOff() {
    std::vector<uint32_t> messages;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        // Controller 123 (0x7B) with value 0 is All Notes Off; channel 3 gives 0x00007BB3.
        messages.push_back(0x00007BB0 | channel);
    }
    return messages;
}

// Puts the test's clock and the loopback in place of real time and a real device, and checks after
// each test that no MIDI handle stayed open. A test that starts a song therefore has to stop it.
class DemoPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        miditest::UseLoopback();
        platform::SetSequencerClock(clock_);
        // Later counts are compared with this one and not with zero, so handles opened earlier
        // don't matter.
        baseline_ = platform::OpenMidiHandleCount();
    }
    void TearDown() override {
        platform::SetSequencerClock(nullptr);
        EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_);
    }
    std::string Write(const char* name, const Bytes& bytes) {
        const auto path = miditest::WindowsDirectory() / name;
        // The stream is a temporary, destroyed at the end of this statement; the file is therefore
        // written out and closed before the caller gets its path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }

    std::shared_ptr<miditest::ManualClock> clock_ = std::make_shared<miditest::ManualClock>();
    size_t baseline_ = 0;
};

TEST_F(DemoPlaybackTest, PlaysTheEventsInOrderAtTheirTimesAndStops) {
    const uint32_t result = AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str());
    // A play result holds the device ID in its low half and the error in its high half; 0xFFFF in
    // the low half marks failure.
    ASSERT_NE(result & 0xFFFF, 0xFFFFu) << "error " << (result >> 16);
    EXPECT_EQ(result >> 16, 0u);

    std::vector<uint64_t> arrivals;
    bool playing = true;
    // The limit of two seconds, twice the length of the song, keeps the loop finite if the end is
    // never reported.
    while (playing && clock_->ElapsedMicros() < 2'000'000) {
        playing = clock_->Advance(kStepMicros);
        // Stamps every message that came in during this step with the time at its end, so arrival
        // times are only as fine as the 10 ms step.
        while (arrivals.size() < platform::LoopbackSentCount()) {
            arrivals.push_back(clock_->ElapsedMicros());
        }
    }
    EXPECT_FALSE(playing) << "the end of the song was not noticed";
    EXPECT_LE(clock_->ElapsedMicros(), 1'000'000 + kToleranceMicros);
    ASSERT_EQ(platform::LoopbackSent(),
              std::vector<uint32_t>(std::begin(kSongMessages), std::end(kSongMessages)));
    for (size_t i = 0; i < arrivals.size(); ++i) {
        // A message may come up to one block early, as the sequencer works block by block: the one
        // due at 500 ms is accepted from 499 ms to 515 ms.
        EXPECT_GE(arrivals[i] + kBlockMicros, kSongTimesMs[i] * 1000) << "event " << i;
        EXPECT_LE(arrivals[i], kSongTimesMs[i] * 1000 + kToleranceMicros) << "event " << i;
    }

    // Empties the log so that the comparison below sees only what the stop itself sends.
    platform::LoopbackClear();
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
    EXPECT_EQ(platform::LoopbackSent(), AllNotesOff());
}

TEST_F(DemoPlaybackTest, ClosingMidSongStopsAtOnceAndSilencesEveryChannel) {
    const uint32_t result = AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str());
    ASSERT_EQ(result >> 16, 0u);
    // 100 ms is past the two messages due at 0 and well short of the next one at 500 ms, so note
    // 60 is still sounding when the stop comes.
    ASSERT_TRUE(clock_->Advance(100'000));
    ASSERT_EQ(platform::LoopbackSentCount(), 2u); // program change and the first note

    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
    auto expected = std::vector<uint32_t>(std::begin(kSongMessages), std::begin(kSongMessages) + 2);
    for (uint32_t message : AllNotesOff()) {
        expected.push_back(message);
    }
    EXPECT_EQ(platform::LoopbackSent(), expected);
    // The first stop closed the device, so its ID no longer names one.
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), platform::MCIERR_INVALID_DEVICE_ID);
}

TEST_F(DemoPlaybackTest, PlaysRunningStatusOtherChunksSeveralTracksAndAMissingTrackEnd) {
    const Bytes runningStatus = {
        0x00, 0x90, 0x3C, 0x64, // note-on 60
        0x00, 0x40, 0x50,       // note-on 64, running status
        0x60, 0x3C, 0x00,       // 500 ms: note-on 60 with velocity 0, running status
        0x00, 0xFF, 0x2F, 0x00,
    };
    Bytes withUnknownChunk = Smf(runningStatus);
    const Bytes unknown = Chunk("XFIH", {1, 2, 3});
    // Offset 14 is the end of the header chunk, 8 bytes of tag and length plus 6 of body. The
    // player has to skip the unknown chunk by its length to find the track.
    withUnknownChunk.insert(withUnknownChunk.begin() + 14, unknown.begin(), unknown.end());
    Bytes formatOne;
    {
        Bytes header;
        AppendBigEndian(header, 1, 2);
        AppendBigEndian(header, 2, 2);
        AppendBigEndian(header, 96, 2);
        formatOne = Chunk("MThd", header);
        // The first track carries only the tempo and the second the notes, so the player has to
        // read both.
        Append(formatOne, Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}));
        Append(formatOne, Chunk("MTrk", runningStatus));
    }
    const Bytes withoutEnd(runningStatus.begin(), runningStatus.end() - 4);
    // Messages leave with their status byte even where the file omits it: the bytes 0x40 0x50
    // become 0x00504090. Only content and order are compared here, not times.
    const std::vector<uint32_t> expected = {0x00643C90, 0x00504090, 0x00003C90};
    for (const auto& [name, bytes] :
         {std::pair{"running.mid", Smf(runningStatus)}, std::pair{"unknown.mid", withUnknownChunk},
          std::pair{"format1.mid", formatOne}}) {
        // The previous round's stop left its All Notes Off messages in the log.
        platform::LoopbackClear();
        const uint32_t result = AWEPLAYMIDI(Write(name, bytes).c_str());
        ASSERT_EQ(result >> 16, 0u) << name;
        while (clock_->Advance(kStepMicros)) {
        }
        EXPECT_EQ(platform::LoopbackSent(), expected) << name;
        EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
    }
}

TEST_F(DemoPlaybackTest, ASecondFileWhilePlayingFindsTheSequencerBusy) {
    const uint32_t first = AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str());
    ASSERT_EQ(first >> 16, 0u);
    // The refusal must leave the first song's device alone, which the successful stop below
    // confirms.
    EXPECT_EQ(AWEPLAYMIDI(Write("other.mid", Smf(kSong)).c_str()),
              (platform::MCIERR_DEVICE_OPEN << 16) | 0xFFFF);
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(first)), 0u);
}

TEST_F(DemoPlaybackTest, FilesThatCannotBePlayedGiveTheErrorFormAndHoldNothing) {
    Bytes truncated = Smf(kSong);
    // Cuts off the end-of-track event and the last byte of the note-off, while the track's length
    // field still promises them.
    truncated.resize(truncated.size() - 5);
    Bytes statusless = kSong;
    // Index 8 is the 0xC0 of the program change. Only a meta event comes before it, and that sets
    // no running status a data byte could rely on.
    statusless[8] = 0x40; // a data byte where the first status byte belongs
    Bytes declaresTwoTracks = Smf(kSong, 2);
    Bytes smpteTimed = Smf(kSong);
    // A set top bit in the timing field selects frames instead of ticks per quarter note; 0xE7 is
    // -25 as a signed byte.
    smpteTimed[12] = 0xE7; // 25 frames per second,
    smpteTimed[13] = 40;   // 40 ticks per frame
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t error;
    };
    const Case cases[] = {
        {"notmidi.mid", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
         platform::MCIERR_INVALID_FILE},
        {"empty.mid", Bytes{}, platform::MCIERR_INVALID_FILE},
        {"truncated.mid", truncated, platform::MCIERR_INVALID_FILE},
        {"statusless.mid", Smf(statusless), platform::MCIERR_INVALID_FILE},
        {"twotracks.mid", declaresTwoTracks, platform::MCIERR_INVALID_FILE},
        {"smpte.mid", smpteTimed, platform::MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AWEPLAYMIDI(Write(c.name, c.bytes).c_str()), (c.error << 16) | 0xFFFF) << c.name;
        // Checked after each file, so a handle left open is blamed on the case that opened it.
        EXPECT_EQ(platform::OpenMidiHandleCount(), baseline_) << c.name;
    }
    const std::string missing = (miditest::WindowsDirectory() / "missing.mid").string();
    EXPECT_EQ(AWEPLAYMIDI(missing.c_str()), (platform::MCIERR_FILE_NOT_FOUND << 16) | 0xFFFF);
    // For a null path only the failure mark is fixed; the error in the high half is left open.
    EXPECT_EQ(AWEPLAYMIDI(nullptr) & 0xFFFF, 0xFFFFu);

    // None of the failures kept the sequencer: a good file still plays.
    const uint32_t result = AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str());
    ASSERT_EQ(result >> 16, 0u);
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
}

// 0xFFFF in the low half of a play result means failure, so no device may have that ID.
TEST_F(DemoPlaybackTest, DeviceIdsNeverTakeTheFailureMarkOrZero) {
    const std::string song = Write("song.mid", Smf(kSong));
    for (uint32_t i = 0; i <= 0xFFFF; ++i) { // every ID once, wherever the count stands now
        platform::MciOpenParms open;
        open.deviceType = "sequencer";
        open.elementName = song.c_str();
        ASSERT_EQ(platform::MciSendCommand(0, platform::MCI_OPEN,
                                           platform::MCI_OPEN_TYPE | platform::MCI_OPEN_ELEMENT, &open),
                  0u);
        // Closed before the ID is checked, so a failing check leaves no device open, and so the
        // next round finds the sequencer free.
        ASSERT_EQ(platform::MciSendCommand(open.deviceId, platform::MCI_CLOSE, 0, nullptr), 0u);
        ASSERT_NE(open.deviceId, 0);
        ASSERT_NE(open.deviceId, 0xFFFF) << "after " << i << " opens";
    }
}

TEST_F(DemoPlaybackTest, AFailedPlayClosesTheDeviceAgain) {
    miditest::SetMidiSetting("Mapper", "no such device");
    // The high half is 0 although the play failed, so a caller has to look for 0xFFFF in the low
    // half and can't rely on the error number alone.
    EXPECT_EQ(AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str()), 0x0000FFFFu); // the close succeeded
    miditest::SetMidiSetting("Mapper", "loopback");
    // A device left open by the failed attempt would make this one report MCIERR_DEVICE_OPEN.
    const uint32_t result = AWEPLAYMIDI(Write("song.mid", Smf(kSong)).c_str());
    ASSERT_EQ(result >> 16, 0u);
    EXPECT_EQ(AWESTOPMIDI(static_cast<uint16_t>(result)), 0u);
}

} // namespace
