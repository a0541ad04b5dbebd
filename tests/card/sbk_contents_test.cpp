/*
 * Checks what the card learns from a bank file on disk: its name, its presets and how many sample
 * words they need. The tests build small RIFF files in memory, some damaged on purpose, write them
 * to a temporary home and read them back through the card's reader. The preset-header reader the
 * browser uses serves as the reference for which files are to be accepted. The cache in front of
 * the reader is tested for parsing again only after a file changes.
 */
#include "card/aweman/sbk_cache.h"
#include "card/aweman/sbk_contents.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "tests/lib/manager/temporary_home.h"
#include "tests/support/child_process.h"
#include "tests/support/compressed_font_builder.h"
#include "tests/support/riff_builder.h"
#include "tests/support/sbk_builder.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Bytes;
using testsupport::PutText;
using testsupport::SbkBuilder;

class SbkContentsTest : public ::testing::Test {
protected:
    // Calls without a name write the same FILE.SBK, so each one replaces the file before it; read
    // a file before writing the next.
    std::filesystem::path Write(const Bytes& bytes, const char* name = "FILE.SBK") {
        const auto path = home.Root() / name;
        testsupport::WriteBytes(path, bytes);
        return path;
    }

    synthtest::TemporaryHome home;
};

TEST_F(SbkContentsTest, ReadsNamesProgramsAndSampleSizes) {
    const auto path = Write(SbkBuilder()
                                .SetInfo("INAM", "Strings")
                                .AddPreset("Violin", 40, 0, 1000)
                                .AddPreset("Cello", 42, 0, 3000)
                                .AddPreset("Violin Var", 40, 8, 10)
                                .Build());
    const auto contents = card::ReadSbkContents(path);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->bankName, "Strings");
    // The total is 4,058: 4,010 words of samples plus 16 words after each of the three. The count
    // of a single preset, as for "Cello" below, leaves those 16 out.
    EXPECT_EQ(contents->sampleWords, 1000u + 3000 + 10 + 3 * 16);
    ASSERT_EQ(contents->presets.size(), 3u);
    EXPECT_EQ(contents->presets[1].name, "Cello");
    EXPECT_EQ(contents->presets[1].program, 42);
    EXPECT_EQ(contents->presets[1].sampleWords, 3000u);
    EXPECT_EQ(contents->presets[2].bank, 8);
    // Program 40 exists in bank 0 as "Violin" and in bank 8 as "Violin Var".
    EXPECT_EQ(contents->FindProgram(40)->name, "Violin") << "the lowest bank wins";
    EXPECT_EQ(contents->FindProgram(41), nullptr);
}

TEST_F(SbkContentsTest, ReadsPresetDataFirstNoInfoAndAnEmptyName) {
    // Here the sample headers come before the sample data they refer to, so the reader cannot rely
    // on having seen the data first.
    const auto first =
        card::ReadSbkContents(Write(SbkBuilder().AddPreset("Bass", 33, 0, 64).PdtaBeforeSdta().Build()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->presets.at(0).sampleWords, 64u);
    const auto bare = card::ReadSbkContents(Write(SbkBuilder().AddPreset("Bass", 33).WithoutInfo().Build()));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->bankName, "");
    // An INAM chunk of size 0 has no bytes to scan for the end of the name.
    const auto unnamed =
        card::ReadSbkContents(Write(SbkBuilder().AddPreset("Bass", 33).SetInfoBytes("INAM", {}).Build()));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->bankName, "");
}

TEST_F(SbkContentsTest, TheCardTakesExactlyTheFilesTheBrowserLists) {
    // The browser lists the presets of a file whose preset headers read whole; the card loads the
    // same files and refuses the others.
    const Bytes good = SbkBuilder().AddPreset("Piano", 0, 0, 100).Build();
    // Drops the given number of bytes from the end of the good file.
    const auto cut = [&](size_t bytes) { return Bytes(good.begin(), good.end() - static_cast<long>(bytes)); };
    Bytes lyingSize = good;
    // Bytes 4 to 7 hold the RIFF size with the low byte first, so 0x7F in the last one alone
    // claims over 2 billion bytes.
    lyingSize[4] = 0xFF; // the RIFF chunk claims far more than the file holds
    lyingSize[7] = 0x7F;
    Bytes wrongForm = good;
    wrongForm[8] = 'X';
    Bytes phdrPastItsList; // the preset headers claim the bytes after their list
    PutText(phdrPastItsList, "LIST", 4);
    // The list holds its 4-byte type, an 8-byte chunk header and 76 bytes, two preset headers of
    // 38 bytes each. The phdr chunk inside claims 114, a third header that would have to come from
    // the "junk" chunk after the list.
    testsupport::PutU32(phdrPastItsList, 4 + 8 + 76);
    PutText(phdrPastItsList, "pdta", 4);
    testsupport::Append(phdrPastItsList,
                        testsupport::ChunkWithSize("phdr", 114, SbkBuilder().AddPreset("Piano").PhdrData()));
    const std::pair<const char*, Bytes> cases[] = {
        {"whole", good},
        {"lying RIFF size", lyingSize},
        {"cut after the preset headers", cut(40)},
        {"cut inside the preset headers", cut(good.size() - good.size() / 2)},
        {"preset headers past their list",
         testsupport::ListChunk("RIFF", "sfbk",
                                {phdrPastItsList, testsupport::Chunk("junk", Bytes(60, 'Z'))})},
        {"empty file", {}},
        {"not RIFF", Bytes(64, 'A')},
        {"other form type", wrongForm},
        {"no pdta list",
         testsupport::ListChunk("RIFF", "sfbk", {SbkBuilder().InfoList(), SbkBuilder().SdtaList()})},
        {"pdta without phdr",
         testsupport::ListChunk("RIFF", "sfbk", {testsupport::ListChunk("LIST", "pdta", {})})},
    };
    for (const auto& [what, bytes] : cases) {
        std::vector<uint8_t> phdr(6350, 0);
        soundfont::MemorySource listed(bytes);
        // The browser's reader sees the same bytes in memory and its answer is the expected one,
        // so the table needs no column for the result.
        const bool browserLists = soundfont::ReadPresetHeaders(listed, phdr) == soundfont::SbkResult::Ok;
        EXPECT_EQ(card::ReadSbkContents(Write(bytes)).has_value(), browserLists) << what;
    }
    // Fixed expectations beside the comparison, which would also hold if both readers refused
    // everything.
    EXPECT_TRUE(card::ReadSbkContents(Write(cut(40)))) << "still taken, without its sample headers";
    EXPECT_FALSE(card::ReadSbkContents(Write(phdrPastItsList)));
    EXPECT_FALSE(card::ReadSbkContents(home.Root() / "MISSING.SBK"));
}

TEST_F(SbkContentsTest, ZoneIndexesThatJumpBackAreReadInOnePass) {
    const auto path = Write(testsupport::BankWithSpanningZones());
    // A walk over every range as the file states it runs for hours; a bounded one for milliseconds.
    const auto finished = testsupport::RunInChild(
        [&] {
            // The child can report only through its exit code: 0 when the file was read as one
            // preset without sample words, 1 for anything else.
            const auto contents = card::ReadSbkContents(path);
            return contents && contents->presets.size() == 1 && contents->presets[0].sampleWords == 0 ? 0 : 1;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(finished, 0) << (finished ? "" : "still reading after 10 s");
}

TEST_F(SbkContentsTest, OutOfRangeZoneIndexesCountNoSamples) {
    // A sample header pointing past the sample data and an instrument number past the table.
    SbkBuilder builder;
    builder.AddPreset("Broken", 1, 0, 10);
    Bytes pdta = builder.PdtaList();
    // pgen's only real generator is (41, 0): point it at instrument 900.
    const Bytes pattern = {41, 0, 0, 0};
    // The builder offers no way to write a bad instrument number, so the finished bytes are
    // searched and patched. The assertion keeps the patch from writing past the end if the pattern
    // is missing.
    const auto at = std::search(pdta.begin(), pdta.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, pdta.end());
    // The amount is stored low byte first: 0x0384 is 3 * 256 + 132 = 900.
    at[2] = 0x84;
    at[3] = 0x03;
    const auto path =
        Write(testsupport::ListChunk("RIFF", "sfbk", {builder.InfoList(), builder.SdtaList(), pdta}));
    const auto contents = card::ReadSbkContents(path);
    ASSERT_TRUE(contents);
    // The bad reference does not make the file unreadable; the preset stays and counts for
    // nothing.
    EXPECT_EQ(contents->presets.at(0).sampleWords, 0u);
}

TEST_F(SbkContentsTest, CacheParsesAFileOnceUntilItChanges) {
    const auto path = Write(SbkBuilder().AddPreset("Piano", 0).Build());
    card::SbkCache cache;
    for (int i = 0; i < 128; ++i) {
        ASSERT_TRUE(cache.Get(path));
    }
    EXPECT_EQ(cache.ParseCount(), 1u);
    // The added preset makes the file longer, so the change shows even if both writes carry the
    // same time stamp.
    testsupport::WriteBytes(path, SbkBuilder().AddPreset("Piano", 0).AddPreset("Organ", 16).Build());
    EXPECT_EQ(cache.Get(path)->presets.size(), 2u) << "a changed size is noticed";
    EXPECT_EQ(cache.ParseCount(), 2u);
    std::filesystem::remove(path);
    // The parsed contents are still in memory from the last call, yet a deleted file must not be
    // answered from them.
    EXPECT_EQ(cache.Get(path), nullptr);
}

// Compressed samples take the memory FluidSynth decodes them into, not their Ogg bytes.
TEST_F(SbkContentsTest, ACompressedSampleCountsTheWordsItDecodesTo) {
    const testsupport::CompressedFont font = testsupport::CompressedSoundFont(441.0);
    // Without this check an empty stream would pass the size comparison at the end, as 0 is below
    // any quarter.
    ASSERT_GT(font.oggBytes, 0u);
    const auto contents = card::ReadSbkContents(Write(font.bytes, "TONE.SF3"));
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->presets.size(), 1u);
    EXPECT_EQ(contents->presets[0].sampleWords, font.frames);
    // The bank total equals the decoded frames exactly, without the 16 extra words that an
    // uncompressed sample adds.
    EXPECT_EQ(contents->sampleWords, font.frames);
    // Halving turns bytes into 16-bit words. For 10,000 frames the stream would have to stay below
    // 2,500 words, about 5,000 bytes.
    EXPECT_LT(font.oggBytes / 2, font.frames / 4) << "the fixture is really compressed";
}

} // namespace
