// An FX set applied through the real TALMIRON: what reaches the EMU8000's ports, recorded on the
// platform's port bus.
#include "app/panels/fx/fx_factory.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"
#include "tests/support/recording_port_device.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kestravo {
namespace {

using synthtest::PortAccess;
using synthtest::RecordingPortDevice;

// The values written to the data ports, in order, after the three probe reads.
std::vector<uint16_t> DataWrites(const std::vector<PortAccess>& accesses) {
    std::vector<uint16_t> values;
    for (const PortAccess& access : accesses) {
        if (access.write && access.port != 0xE22) {
            values.push_back(access.value);
        }
    }
    return values;
}

class FxCardTest : public ::testing::Test {
protected:
    FxCardTest() : library(TalmironLibrary::LoadNextToExecutable()) {
        home.Write("KESTRAVO/KESTRAVO.DAT", "[FX]\r\n");
        home.Write("KESTRAVO/FX.DAT",
                   "[FX]\r\nP1=0, Hall, 1, 2, 3, 4, 5, 6, 7, 8, 9, A, B, C, D, E, F, 10, 11, "
                   "12, 13, 14, 15, 16, 17, 18, 19, 1A, 1B, 1C\r\n"
                   "P2=1, Wide, E600, 3F6, BC2C, 12345678, 6D\r\n");
        files.dataFile = (home.app() / "KESTRAVO.DAT").string();
        files.fxSetFile = (home.app() / "FX.DAT").string();
    }

    testing::TempHome home;
    TalmironLibrary library;
    AppFiles files;
    StatusLine status;
    OptionBoxes options;
    FxModel model;
};

TEST_F(FxCardTest, AReverbSetReachesAll28RegistersAndAChorusSetTheFirstFive) {
    ASSERT_TRUE(library.ok()) << library.error();
    FxFactory factory(model, library.api(), options);
    factory.LoadEffectData(files, status);
    RecordingPortDevice chip;

    factory.LoadSettingToCard();
    std::vector<uint16_t> reverb;
    for (uint16_t value = 1; value <= 28; ++value) {
        reverb.push_back(value);
    }
    EXPECT_EQ(DataWrites(chip.accesses), reverb);

    chip.accesses.clear();
    factory.ChooseKind(FxSet::Chorus);
    factory.LoadSettingToCard();
    // Slots 0 to 2 of 16 bits, then slots 3 to 6 as low and high halves; 5 and 6 keep the values
    // the chip starts with.
    EXPECT_EQ(DataWrites(chip.accesses),
              (std::vector<uint16_t>{0xE600, 0x03F6, 0xBC2C, 0x5678, 0x1234, 0x006D, 0x0000, 0x8000, 0x0000,
                                     0x0000, 0x0000}));
}

} // namespace
} // namespace kestravo
