// The shared reader of whole banks: zones bounded by the records that exist, SoundFont 2 sample
// headers, and the preset headers read under the same rule as the exports.
#include "lib/soundfont/format/soundfont_bank.h"
#include "tests/support/riff_builder.h"
#include "tests/support/sbk_builder.h"

#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

TEST(ZoneIndex, ZonesNeverGoBackNorPastTheirTable) {
    struct Case {
        const char* name;
        std::vector<uint16_t> indexes;
        uint32_t targetCount;
        std::vector<std::pair<uint32_t, uint32_t>> zones;
    };
    // Zone i runs from index i to index i + 1, and the last one to the size of the table. In the
    // second case the 1 is raised to the 4 before it, giving an empty zone {4, 4} and then {4, 6}.
    // In the third 900 is cut to 5, and the 3 after it is raised to 5.
    const Case cases[] = {
        {"in order", {0, 2, 5}, 6, {{0, 2}, {2, 5}, {5, 6}}},
        {"an index going back reads as the one before", {0, 4, 1, 6}, 8, {{0, 4}, {4, 4}, {4, 6}, {6, 8}}},
        {"indexes past the table end there", {0, 900, 3}, 5, {{0, 5}, {5, 5}, {5, 5}}},
        {"no table to point into", {0, 1}, 0, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const ZoneIndex index(c.indexes, c.targetCount);
        for (uint32_t i = 0; i < c.zones.size(); ++i) {
            const RecordRange zone = index.Zone(i);
            EXPECT_EQ(std::make_pair(zone.begin, zone.end), c.zones[i]) << c.name << ", record " << i;
        }
        // Asking for one record more than exist gives an empty zone.
        EXPECT_EQ(index.Zone(static_cast<uint32_t>(c.zones.size())).Size(), 0u) << c.name;
    }
}

TEST(SoundFontBank, ReadsTheTablesOfAnSbkFile) {
    const Bytes file = SbkBuilder()
                           .SetInfo("INAM", "Strings")
                           .AddPreset("Violin", 40, 0, 1000)
                           .AddPreset("Cello", 42, 8, 30)
                           .Build();
    MemorySource source(file);
    SoundFontBank bank;
    ASSERT_EQ(ReadSoundFontBank(source, bank), SbkResult::Ok);
    EXPECT_EQ(bank.name, "Strings");
    EXPECT_EQ(bank.majorVersion, 1);
    EXPECT_EQ(bank.PresetCount(), 2u);
    EXPECT_EQ(bank.presetHeaders[1].name.Text(), "Cello");
    EXPECT_EQ(bank.presetHeaders[1].bank, 8);
    // From here the test follows the links a player would: preset, its zone, the instrument named
    // there, that instrument's zone, and its sample. "Cello" is the second preset, so both numbers
    // must be 1, and the sample has the 30 words asked for.
    const RecordRange zones = bank.PresetZones(1);
    ASSERT_EQ(zones.Size(), 1u);
    const auto instrument = SoundFontBank::FindGenerator(
        bank.presetGenerators, bank.PresetZoneGenerators(zones.begin), contracts::sf2::kInstrument);
    ASSERT_EQ(instrument, 1);
    const auto sample = SoundFontBank::FindGenerator(
        bank.instrumentGenerators, bank.InstrumentZoneGenerators(bank.InstrumentZones(*instrument).begin),
        contracts::sf2::kSampleId);
    ASSERT_EQ(sample, 1);
    EXPECT_EQ(bank.samples.at(*sample).end - bank.samples.at(*sample).start, 30u);
}

TEST(SoundFontBank, SoundFont2SampleHeadersAreReadFromTheirOwnLayout) {
    SbkBuilder builder;
    // The four bytes are two little-endian words, version 2.1, and make the reader expect the
    // longer sample records.
    builder.SetInfoBytes("ifil", {2, 0, 1, 0}).AddPreset("Piano", 0, 0, 64);
    Bytes shdr;
    // The second record holds values that differ from the first. A reader stepping by the wrong
    // record size would not find them.
    for (uint32_t record = 0; record < 2; ++record) {
        PutText(shdr, record == 0 ? "Piano C4" : "EOS", 20);
        for (uint32_t value :
             {record * 100, record * 100 + 64, record * 100 + 8, record * 100 + 60, 44100u}) {
            PutU32(shdr, value);
        }
        // The root key, its correction, two bytes of sample link and two of sample type. With 20
        // bytes of name and five 4-byte numbers this makes the 46 bytes of a SoundFont 2 record.
        Append(shdr, {60, 0, 0, 0, 1, 0});
    }
    const Bytes pdta = ListChunk("LIST", "pdta",
                                 {Chunk("phdr", builder.PhdrData()), Chunk("pbag", {}), Chunk("shdr", shdr)});
    const Bytes file = ListChunk("RIFF", "sfbk", {builder.InfoList(), builder.SdtaList(), pdta});
    MemorySource source(file);
    SoundFontBank bank;
    ASSERT_EQ(ReadSoundFontBank(source, bank), SbkResult::Ok);
    EXPECT_EQ(bank.majorVersion, 2);
    ASSERT_EQ(bank.samples.size(), 2u);
    // Start, end, loop start, loop end and type: 100, 100 + 64, 100 + 8, 100 + 60 and 1. The
    // terminal record is kept in the list, which is why its size above is 2.
    EXPECT_EQ(bank.samples[1], (SampleHeader{100, 164, 108, 160, 1}));
    EXPECT_FALSE(bank.HasCompressedSamples());
    EXPECT_EQ(bank.PresetZones(0).Size(), 0u) << "no bags: no zones";
}

TEST(SoundFontBank, ReadsCompressedSoundFontsWhoseSampleDataLacksItsPadByte) {
    const Bytes file = CompressedSoundFontLike();
    MemorySource source(file);
    SoundFontBank bank;
    ASSERT_EQ(ReadSoundFontBank(source, bank), SbkResult::Ok);
    // The reader accepts major version 3 as well; HasCompressedSamples is what tells callers that
    // the sample data is not plain words.
    EXPECT_EQ(bank.majorVersion, 3);
    ASSERT_EQ(bank.PresetCount(), 2u);
    EXPECT_EQ(bank.presetHeaders[0].name.Text(), "Oboe");
    EXPECT_EQ(bank.presetHeaders[1].bank, 128);
    EXPECT_TRUE(bank.HasCompressedSamples());
}

// Debian's musescore-general-soundfont-small, where installed.
TEST(SoundFontBank, ReadsTheInstalledMuseScoreFont) {
    const std::filesystem::path font = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
    if (!std::filesystem::exists(font)) {
        GTEST_SKIP() << font << " is not installed (musescore-general-soundfont-small)";
    }
    const auto source = FileSource::Open(font);
    ASSERT_TRUE(source);
    SoundFontBank bank;
    ASSERT_EQ(ReadSoundFontBank(*source, bank), SbkResult::Ok);
    // The 128 melodic programs of General MIDI fill one bank, so a larger count shows that presets
    // of further banks were read too.
    EXPECT_GT(bank.PresetCount(), 128u);
    EXPECT_TRUE(bank.HasCompressedSamples());
    EXPECT_EQ(bank.presetHeaders[0].name.Text().empty(), false);
}

} // namespace
