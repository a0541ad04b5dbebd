// The conversion of a WAV entry for an upload against a recording TALMIRON: the generator table in
// ascending number, the SBK file written in a folder of its own and gone afterwards, preset 0 of it
// loaded into the entry's slot.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/ui/wave_parameters/wave_conversion.h"
#include "platform/paths.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::TempHome;

// Runs the conversion against a fake card interface that records its calls as text, so the tests
// can read the order and the arguments of what was sent. Entry makes a WAV entry together with its
// stored set, LoadWaveEntry turns that set into generator calls, an SBK file and a load, and the
// tests compare the recorded calls and files. The conversion is handed sets, table, api and status
// when it is built and sees what the tests put into sets later, so those members have to stay
// declared above it.
class WaveConversionTest : public ::testing::Test {
protected:
    WaveConversionTest() : api(fake.Install()) {
        // The member conversion already exists when TEMP is set here, so the tests rely on the
        // variable being read at load time.
        std::filesystem::create_directories(home.root() / "tmp");
        home.SetEnvironment("TEMP", (home.root() / "tmp").string());
    }

    std::string Entry(const std::string& setValue58) {
        const std::string text = BankEntry::Make(7, 3, "c:\\waves\\kick.wav", "11 KHz - Mono", 9).text();
        // The key is taken from the finished entry text, so that the lookup during the load
        // arrives at this same set.
        const int position = sets.FindOrCreate(BankEntry(text).parameterSetKey(), table);
        sets.at(position).values[58] = setValue58;
        return text;
    }
    std::vector<std::string> GeneratorCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : fake.calls)
            if (call.rfind("AWESETGENTABLE", 0) == 0)
                calls.push_back(call);
        return calls;
    }

    TempHome home;
    FakeTalmiron fake;
    TalmironApi api;
    SoundFontParameterTable table{{8, "Cutoff", "", "Cutoff", "", 0},
                                  {17, "Pan", "", "Pan", "", 0},
                                  {58, "Root Key", "", "Root", "", -1}};
    WaveParameterSets sets;
    StatusLine status;
    WaveConversion conversion{sets, table, api, status};
};

TEST_F(WaveConversionTest, OnlyTheSetValuesOfTheTableReachTheGeneratorTable) {
    const std::string entry = Entry("60");
    sets.at(0).values[17] = "-20";
    sets.at(0).values[30] = "99"; // no record in the table: never sent

    EXPECT_TRUE(conversion.LoadWaveEntry(entry));

    // Number 8 is missing because its value is empty. The whole vector is compared, so an extra
    // call or another order fails; the -1 call has to come first because it empties the table.
    EXPECT_EQ(GeneratorCalls(), (std::vector<std::string>{"AWESETGENTABLE(-1,0)", "AWESETGENTABLE(17,-20)",
                                                          "AWESETGENTABLE(58,60)"}));
    EXPECT_TRUE(fake.Called("AWEWRITESBK(c:\\waves\\kick.wav,KICK.WAV,9)"));
    ASSERT_EQ(fake.writtenSbkFiles.size(), 1u);
    // The 7 and 3 given to Make arrive here in the opposite order, followed by the written file
    // and preset 0.
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(3,7," + fake.writtenSbkFiles[0] + ",0)"));
    EXPECT_EQ(status.text(), "Ready");
}

TEST_F(WaveConversionTest, AnEmptySetSendsOnlyTheEmptyingCall) {
    EXPECT_TRUE(conversion.LoadWaveEntry(Entry("")));
    EXPECT_EQ(GeneratorCalls(), std::vector<std::string>{"AWESETGENTABLE(-1,0)"});
}

// Reading stops at the first character that cannot belong to the number: "12.7" gives 12 and
// "loud" gives 0. Values out of range are held at the nearer limit and do not wrap, so 40000
// becomes 32767.
TEST_F(WaveConversionTest, GeneratorValuesAreTheLeadingNumberWithinSixteenBits) {
    struct Case {
        const char* text;
        int16_t value;
    };
    for (const Case& c : {Case{" 60", 60}, Case{"-12", -12}, Case{"12.7", 12}, Case{"loud", 0},
                          Case{"40000", 32767}, Case{"-99999", -32768}})
        EXPECT_EQ(GeneratorValue(c.text), c.value) << c.text;
}

TEST_F(WaveConversionTest, TheTemporaryFileIsPrivateToTheUploadAndGoneWhateverTheLoadSaid) {
    for (int32_t cardResult : {0, 7}) {
        fake.cardResult = cardResult;
        // Without this the second pass would count two files and look at the one from the first
        // pass.
        fake.writtenSbkFiles.clear();
        EXPECT_EQ(conversion.LoadWaveEntry(Entry("60")), cardResult == 0);
        ASSERT_EQ(fake.writtenSbkFiles.size(), 1u);
        const auto host = platform::HostPathForWrite(fake.writtenSbkFiles[0]);
        ASSERT_TRUE(host);
        EXPECT_EQ(host->filename(), "TEMP.TMP");
        // In a folder of its own below TEMP, which is gone with the file.
        EXPECT_EQ(host->parent_path().parent_path(), home.root() / "tmp");
        EXPECT_FALSE(std::filesystem::exists(host->parent_path())) << *host;
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.root() / "tmp"));
}

TEST_F(WaveConversionTest, ATemporaryDirectoryThatCannotBeWrittenFailsTheEntryWithoutWriting) {
    home.SetEnvironment("TEMP", (home.root() / "missing").string());
    EXPECT_FALSE(conversion.LoadWaveEntry(Entry("60")));
    EXPECT_TRUE(fake.writtenSbkFiles.empty());
    EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT"), 0);
}

} // namespace
} // namespace kestravo
