// The frame "Default FX": the card's predefined types shown, chosen and restored.
#include "app/panels/fx/default_fx.h"
#include "tests/app/core/fake_talmiron.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;

// The members are built in the order they are declared: api is initialised from talmiron, and
// types from model and api. Moving a line up would use a member before it exists.
class DefaultFxTest : public ::testing::Test {
protected:
    DefaultFxTest() : api(talmiron.Install()) {
        model.lastReverbSet = "My Hall";
        model.lastChorusSet = "My Chorus";
    }
    FakeTalmiron talmiron;
    TalmironApi api;
    FxModel model;
    DefaultFx types{model, api};
};

TEST(EffectTypeLists, NamesInTypeOrder) {
    EXPECT_STREQ(ReverbTypeNames()[0], "0 - Room 1");
    EXPECT_STREQ(ReverbTypeNames()[7], "7 - Panning Delay");
    EXPECT_STREQ(ChorusTypeNames()[4], "4 - Feedback Delay");
    EXPECT_STREQ(ChorusTypeNames()[7], "7 - Short Delay FB");
}

TEST_F(DefaultFxTest, ShowingTheCardsTypesSendsNothingAndKeepsTheSetNames) {
    struct Case {
        uint32_t reported;
        int reverb;
        int chorus;
    };
    // The low 16 bits of the reported value give the reverb type and the high 16 bits the chorus
    // type: 0x00020005 is reverb 5 and chorus 2. The cases share one model, so their order
    // matters. Chorus 2 in the second case is left over from the first, and reverb 3 in the third
    // from the second.
    const Case cases[] = {
        {0x00020005u, 5, 2},
        {0x00090003u, 3, 2}, // chorus 9 is not in the list: it keeps its selection
        {0x00040010u, 3, 4}, // nor is reverb 16
    };
    for (const Case& c : cases) {
        talmiron.effectTypes = c.reported;
        types.ShowEffectTypes();
        EXPECT_EQ(model.reverbType, c.reverb) << std::hex << c.reported;
        EXPECT_EQ(model.chorusType, c.chorus) << std::hex << c.reported;
    }
    // Comparing the whole record also shows that no AWESETFX was sent.
    EXPECT_EQ(talmiron.calls, std::vector<std::string>(3, "AWEGETFX"));
    EXPECT_EQ(model.lastReverbSet, "My Hall");
    EXPECT_EQ(model.lastChorusSet, "My Chorus");
}

TEST_F(DefaultFxTest, ChoosingATypeSendsBothAndClearsThatListsSetName) {
    // Reverb 2 and chorus 1, so choosing reverb 6 must send the untouched chorus 1 along with it.
    talmiron.effectTypes = 0x00010002u;
    types.ShowEffectTypes();
    types.ChooseReverbType(6);
    EXPECT_EQ(talmiron.calls.back(), "AWESETFX(6,1)");
    EXPECT_EQ(model.lastReverbSet, "");
    EXPECT_EQ(model.lastChorusSet, "My Chorus");

    types.ChooseChorusType(7);
    EXPECT_EQ(talmiron.calls.back(), "AWESETFX(6,7)");
    EXPECT_EQ(model.lastChorusSet, "");

    types.ChooseChorusType(8);
    EXPECT_EQ(talmiron.calls.back(), "AWESETFX(6,7)") << "no such type";
}

TEST_F(DefaultFxTest, DefaultFxSendsAnotherTypeFirstAndKeepsTheSetNames) {
    // The first call must differ from the reported type in both effects: 0 is replaced by 1, and
    // another type by 0. Reverb 0 with chorus 3 therefore sends (1,0) and then (0,3).
    const std::pair<uint32_t, std::vector<std::string>> cases[] = {
        {0x00000000u, {"AWESETFX(1,1)", "AWESETFX(0,0)"}},
        {0x00030000u, {"AWESETFX(1,0)", "AWESETFX(0,3)"}},
        {0x00000005u, {"AWESETFX(0,1)", "AWESETFX(5,0)"}},
    };
    for (const auto& [reported, sent] : cases) {
        talmiron.effectTypes = reported;
        types.ShowEffectTypes();
        // Drops the AWEGETFX of the line above, leaving just the restoring calls to compare.
        talmiron.calls.clear();
        types.RestoreSelectedTypes();
        EXPECT_EQ(talmiron.calls, sent);
    }
    EXPECT_EQ(model.lastReverbSet, "My Hall");
}

} // namespace
} // namespace kestravo
