// Audition without a window: which slot is set aside, what is loaded into it and what the keyboard
// is told, over a recording stand-in for TALMIRON and the keyboard.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/ui/browser/preset_audition.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

// Stands in for the wave loader and accepts every entry, so a wave audition cannot fail here; the
// test reads the entry texts back in the order they came.
class RecordingWaves : public WaveEntryLoader {
public:
    std::vector<std::string> entries;
    bool LoadWaveEntry(const std::string& entryText) override {
        entries.push_back(entryText);
        return true;
    }
};

class PresetAuditionTest : public ::testing::Test {
protected:
    // The api is taken from the fake in the initializer list, so fake has to be declared before
    // it.
    PresetAuditionTest() : api(fake.Install()) {}
    testing::FakeTalmiron fake;
    TalmironApi api;
    BankListModel bankList;
    RecordingWaves waves;
    testing::RecordingWindowParts keyboard;
};

// The 128 is the bank the preset has inside its font; it ends up in AWE_SOURCE_NUMBER(128, 0) when
// the slot is loaded.
const InstrumentRecord kDrumKit{0, 0, "C:\\SF2\\GM.SF2", "Standard", 128, true};
const InstrumentRecord kWave{5, 5, "C:\\SND\\A.WAV", "22 KHz - Mono", 0, false};

TEST_F(PresetAuditionTest, APresetGoesIntoTheLastFreeSlotByItsSourceBankAndComesOutAtTheEnd) {
    bankList.Add(BankEntry::Make(127, 127, "C:\\SF2\\GM.SF2", "Piano", 0).text()); // the bank's own slot
    fake.slotNames[{127, 126}] = "Held";                                 // the card's own slot
    // Slots are tried from the top down: 127,127 is taken in the bank list and 127,126 on the
    // card, which leaves 127,125.
    PresetAudition audition(api, bankList, waves, keyboard);
    ASSERT_EQ(audition.Play(kDrumKit), AuditionResult::Playing);
    ASSERT_EQ(audition.slot(), (PreviewSlot{127, 125}));
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(127,125,C:\\SF2\\GM.SF2," +
                            std::to_string(AWE_SOURCE_NUMBER(128, 0)) + ")"));
    // The keyboard and BankEntry::Make take the program first and the bank second, the reverse of
    // PreviewSlot and the driver calls, so slot 127,125 reads 125,127 here.
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"PlayAuditionSlot 125,127", "OpenKeyboard"}));

    // The next row goes into the same slot, without another search.
    fake.calls.clear();
    ASSERT_EQ(audition.Play(kWave), AuditionResult::Playing);
    EXPECT_EQ(fake.CallsStartingWith("AWEGETUSERINSTRUMENT"), 0);
    EXPECT_EQ(waves.entries,
              (std::vector<std::string>{BankEntry::Make(125, 127, kWave.file, kWave.name, 5).text()}));

    keyboard.calls.clear();
    audition.End();
    EXPECT_TRUE(fake.Called("AWEREFRESHINSTRUMENT(127,125)"));
    EXPECT_EQ(keyboard.calls, (std::vector<std::string>{"EndAuditionSlot"}));
    EXPECT_FALSE(audition.on());
    EXPECT_EQ(bankList.count(), 1);
}

TEST_F(PresetAuditionTest, ARefusedLoadEmptiesTheSlotAgainAndTheAuditionStaysOn) {
    fake.cardResult = 1;
    PresetAudition audition(api, bankList, waves, keyboard);
    EXPECT_EQ(audition.Play(kDrumKit), AuditionResult::NotLoaded);
    EXPECT_TRUE(fake.Called("AWEREFRESHINSTRUMENT(127,127)"));
    EXPECT_TRUE(audition.on());
    // The refusal packs two sizes in KB: the needed one in the upper 16 bits and the free one in
    // the lower 16, here 300 and 20.
    fake.refusal = (300u << 16) | 20u;
    EXPECT_EQ(AuditionMessage(AuditionResult::NotLoaded, "128:000 - Standard", fake.refusal),
              "Could not audition 128:000 - Standard: the card did not take it.\n\nThe card's sample memory is "
              "full: it needs 300 KB, 20 KB are free.");
}

TEST_F(PresetAuditionTest, WithoutAnAnsweringCardThereIsNoSlotAndTheKeyboardIsLeftAlone) {
    // Every slot the search may try answers with an error, which counts as no slot rather than as
    // a free one.
    for (int bank = kFirstPreviewBank; bank <= kLastIndex; ++bank)
        for (int program = 0; program <= kLastIndex; ++program)
            fake.slotResults[{bank, program}] = 1;
    PresetAudition audition(api, bankList, waves, keyboard);
    EXPECT_EQ(audition.Play(kDrumKit), AuditionResult::NoFreeSlot);
    EXPECT_FALSE(audition.on());
    EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT"), 0);
    EXPECT_TRUE(keyboard.calls.empty());
    audition.End();
    EXPECT_EQ(fake.CallsStartingWith("AWEREFRESHINSTRUMENT"), 0);
}

TEST_F(PresetAuditionTest, AnEntryPutOnThePreviewSlotMeanwhileKeepsItAtTheEnd) {
    PresetAudition audition(api, bankList, waves, keyboard);
    ASSERT_EQ(audition.Play(kDrumKit), AuditionResult::Playing);
    // The slot in use is 127,127, and the new entry now claims it. End must skip the refresh then,
    // but still has to release the keyboard.
    bankList.Add(BankEntry::Make(127, 127, "C:\\SF2\\GM.SF2", "Piano", 0).text());
    audition.End();
    EXPECT_EQ(fake.CallsStartingWith("AWEREFRESHINSTRUMENT"), 0);
    EXPECT_EQ(keyboard.calls.back(), "EndAuditionSlot");
}

} // namespace
} // namespace kestravo
