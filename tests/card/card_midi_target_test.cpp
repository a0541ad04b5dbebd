// The card puts its synthesizer's input behind the platform's "card" MIDI target itself.
#include "card/aweman/card_midi_target.h"
#include "platform/midi.h"
#include "platform/profile.h"
#include "tests/lib/manager/temporary_home.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

class CountingInput final : public platform::MidiOutputPort {
public:
    void Send(uint32_t) override { received.fetch_add(1); }
    std::atomic<uint64_t> received{0};
};

TEST(CardMidiTargetTest, TheMapperReachesTheCardWhileItIsThere) {
    synthtest::TemporaryHome home;
    ASSERT_TRUE(platform::WritePrivateProfileString("MIDI", "Mapper", nullptr, "SYSTEM.INI"));
    uint16_t handle = 0;
    ASSERT_EQ(platform::MidiOutOpen(platform::kMidiMapper, &handle), platform::MMSYSERR_BADDEVICEID)
        << "no card, no card target";
    const auto input = std::make_shared<CountingInput>();
    {
        card::CardMidiTarget target([input] { return input; });
        ASSERT_TRUE(target.Registered());
        EXPECT_EQ(platform::MidiOutGetDevName(0), "card");
        EXPECT_FALSE(card::CardMidiTarget([input] { return input; }).Registered())
            << "one card target at a time";
        ASSERT_EQ(platform::MidiOutOpen(platform::kMidiMapper, &handle), platform::MMSYSERR_NOERROR);
        EXPECT_EQ(platform::MidiOutShortMsg(handle, 0x643C90), platform::MMSYSERR_NOERROR);
    }
    EXPECT_EQ(input->received.load(), 1u);
    // The card went away with the handle still open: the handle takes and drops messages.
    EXPECT_EQ(platform::MidiOutShortMsg(handle, 0x003C80), platform::MMSYSERR_NOERROR);
    EXPECT_EQ(input->received.load(), 1u);
    platform::MidiOutClose(handle);
    EXPECT_NE(platform::MidiOutGetDevName(0), "card");
}

} // namespace
