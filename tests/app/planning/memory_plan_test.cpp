// The plan of an upload over real files: every sample once across the bank, the walk stopping at
// the first entry the card refuses, and the memory the bank's own slots give back.
#include "app/planning/memory_plan/memory_plan.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include "tests/support/scratch_folder.h"
#include <fstream>
#include <gtest/gtest.h>

namespace {

using kestravo::EntryFit;

struct PlanCase {
    const char* name;
    std::vector<std::string> entries;
    uint32_t totalKb;
    uint32_t freeKb;
    std::vector<EntryFit> fits;
    uint64_t bankKb;
    int firstRefused;
};

class MemoryPlanTest : public ::testing::TestWithParam<PlanCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::ScratchFolder();
        const std::string root = folder_->Path().string();
        // Entry texts hold DOS paths: the folder is drive D:.
        std::ofstream(root + "/windows/DRIVES.INI") << "[Drives]\r\nD=" << root << "\r\n";
        // 10 KB per preset; B.SBK is another file with the same layout.
        testsupport::SbkBuilder()
            .AddPreset("One", 0, 0, 5120)
            .AddPreset("Two", 1, 0, 5120)
            .AddPreset("Three", 2, 0, 5120)
            .WriteTo(root + "/A.SBK");
        testsupport::SbkBuilder().AddPreset("One", 0, 0, 5120).WriteTo(root + "/B.SBK");
        // One second of 22050 Hz mono: 22050 words at 22 KHz, 11025 at 11 KHz.
        testsupport::WriteBytes(root + "/V.WAV", testsupport::BuildWav({.channels = 1, .sampleRate = 22050},
                                                                       testsupport::Pcm16(std::vector<int16_t>(22050))));
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::string Resolve(std::string text) {
        const std::string root = "D:";
        for (size_t at = text.find("$"); at != std::string::npos; at = text.find("$")) {
            text.replace(at, 1, root);
        }
        return text;
    }
    static testsupport::ScratchFolder* folder_;
};
testsupport::ScratchFolder* MemoryPlanTest::folder_ = nullptr;

TEST_P(MemoryPlanTest, PlansTheWalk) {
    const PlanCase& c = GetParam();
    std::vector<std::string> entries;
    for (const std::string& text : c.entries) {
        entries.push_back(Resolve(text));
    }
    kestravo::SampleCatalog catalog;
    const kestravo::MemoryPlan plan = kestravo::PlanUpload(entries, {c.totalKb, c.freeKb}, catalog);
    ASSERT_EQ(plan.entries.size(), c.fits.size());
    for (size_t i = 0; i < c.fits.size(); ++i) {
        EXPECT_EQ(plan.entries[i].fit, c.fits[i]) << "entry " << i;
    }
    EXPECT_EQ((plan.bankWords + 511) / 512, c.bankKb);
    EXPECT_EQ(plan.firstRefused, c.firstRefused);
}

const PlanCase kCases[] = {
    {"Fits", {"000:001 - $\\A.SBK/One [000]", "001:001 - $\\A.SBK/Two [001]"}, 64, 64,
     {EntryFit::Fits, EntryFit::Fits}, 20, -1},
    // One preset in two slots, and the same preset through another file: the first shares, the
    // second does not (another file is other samples).
    {"SharedSamplesCountOnce",
     {"000:001 - $\\A.SBK/One [000]", "001:001 - $\\A.SBK/One [000]", "002:001 - $\\B.SBK/One [000]"}, 25, 25,
     {EntryFit::Fits, EntryFit::Fits, EntryFit::Fits}, 20, -1},
    {"StopsAtTheFirstThatDoesNotFit",
     {"000:001 - $\\A.SBK/One [000]", "001:001 - $\\A.SBK/Two [001]", "002:001 - $\\A.SBK/Three [002]",
      "003:001 - $\\A.SBK/One [000]"},
     25, 25, {EntryFit::Fits, EntryFit::Fits, EntryFit::NoRoom, EntryFit::NotReached}, 30, 2},
    {"AMissingFileStopsTheWalk",
     {"000:001 - $\\A.SBK/One [000]", "001:001 - $\\GONE.SBK/One [000]", "002:001 - $\\A.SBK/Two [001]"}, 64, 64,
     {EntryFit::Fits, EntryFit::Unreadable, EntryFit::NotReached}, 20, 1},
    {"AProgramTheFileLacks", {"000:001 - $\\B.SBK/Nine [009]"}, 64, 64, {EntryFit::Unreadable}, 0, 0},
    // The card is full of this very bank: its marked slots give their memory back.
    {"AnUploadedBankFitsAgain", {"000:001 + $\\A.SBK/One [000]", "001:001 + $\\A.SBK/Two [001]"}, 20, 0,
     {EntryFit::Fits, EntryFit::Fits}, 20, -1},
    // The same, but the slots do not hold their entries: nothing comes back.
    {"AFullCardOfOtherSounds", {"000:001 - $\\A.SBK/One [000]"}, 20, 0, {EntryFit::NoRoom}, 10, 0},
    // A WAV entry counts the words of its mode, each WAV entry whole.
    {"WavEntriesByMode",
     {"000:001 - $\\V.WAV/22 KHz - Mono [005]", "001:001 - $\\V.WAV/11 KHz - Mono [009]"}, 128, 128,
     {EntryFit::Fits, EntryFit::Fits}, 65, -1},
    // A mode the converter cannot take gives an instrument without samples: the card takes it.
    {"AWavModeTheFileCannotTake", {"000:001 - $\\V.WAV/44 KHz - Mono [001]"}, 128, 128, {EntryFit::Fits}, 0, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, MemoryPlanTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryPlanQuestion, NamesTheEntryWhatItNeedsAndWhatFollows) {
    kestravo::MemoryPlan plan;
    plan.totalWords = 64 * 512;
    plan.freeWords = 64 * 512;
    plan.bankWords = 120 * 512;
    plan.entries = {{"000:001 - C:\\A.SBK/One [000]", 40 * 512, 40 * 512, 40 * 512, EntryFit::Fits},
                    {"001:001 - C:\\A.SBK/Two [001]", 40 * 512, 40 * 512, 40 * 512, EntryFit::NoRoom},
                    {"002:001 - C:\\A.SBK/Three [002]", 40 * 512, 0, 40 * 512, EntryFit::NotReached}};
    plan.firstRefused = 1;
    EXPECT_EQ(kestravo::UploadQuestion(plan),
              "The upload will stop at Two [2 of 3]: it needs 40 KB, 24 KB of the card's sample memory will be "
              "free then. The 1 entry after it will not be loaded either.\n\nThe whole bank needs 120 KB; the "
              "card has 64 KB (64 KB for this bank).\n\nUpload anyway?");
}

} // namespace
