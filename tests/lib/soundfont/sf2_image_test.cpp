// SoundFont 2 images of banks: what FluidSynth plays. Read back through the shared reader, so the
// image is checked as a SoundFont 2 file, record by record.
#include "lib/soundfont/format/sf2_image.h"
#include "lib/soundfont/sbk_writer.h"
#include "tests/support/riff_builder.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

SoundFontBank Read(const std::vector<uint8_t>& bytes) {
    MemorySource source(bytes);
    SoundFontBank bank;
    EXPECT_EQ(ReadSoundFontBank(source, bank), SbkResult::Ok);
    return bank;
}

// Without a preset the image covers the whole bank; otherwise the value is an index into the
// bank's presets, as FindPreset returns it, and not a program number. The source goes along with
// the bank because the sample data is taken from there. A failed build is reported and gives an
// empty image, so the checks of the caller go on.
Sf2Image ImageOf(const std::vector<uint8_t>& sbk, std::optional<uint32_t> preset = std::nullopt) {
    MemorySource source(sbk);
    const SoundFontBank bank = Read(sbk);
    auto image = BuildSf2Image(source, bank, preset);
    EXPECT_TRUE(image.has_value());
    return image.value_or(Sf2Image{});
}

// The zone number counts through the zones of the whole bank, so callers pass
// InstrumentZones(i).begin and not a number within one instrument. The generators are copied in
// file order, which the checks on the first and last one rely on.
std::vector<Generator> ZoneGenerators(const SoundFontBank& bank, uint32_t instrumentZone) {
    const RecordRange range = bank.InstrumentZoneGenerators(instrumentZone);
    return {bank.instrumentGenerators.begin() + range.begin, bank.instrumentGenerators.begin() + range.end};
}

// The 46-byte sample header records of an image's "shdr" chunk.
std::vector<uint8_t> SampleRecords(const std::vector<uint8_t>& image) {
    const std::string id = "shdr";
    const auto at = std::search(image.begin(), image.end(), id.begin(), id.end());
    // A RIFF chunk is a four-byte id, a four-byte little-endian size and then its data, so the
    // size lies 4 bytes and the records 8 bytes after the match.
    const size_t size = LoadU32(&*(at + 4));
    return {at + 8, at + 8 + static_cast<long>(size)};
}

TEST(Sf2Image, AWavInstrumentAt22kHzBecomesASoundFont2ZoneTunedAnOctaveDown) {
    std::vector<int16_t> samples(2000, 1000);
    const Bytes wav = BuildWav({.channels = 1, .sampleRate = 22050}, Pcm16(samples));
    MemorySource wavSource(wav);
    MemorySink sink;
    RiffWriter out(sink);
    // The list of generator settings ends at the entry with id -1.
    const GeneratorSetting table[] = {{48, 100}, {-1, 0}};
    WriteSbk(out, &wavSource, "BELL.WAV", *ConversionMode::FromCode(5), table);

    const Sf2Image image = ImageOf(sink.Bytes());
    const SoundFontBank sf2 = Read(image.bytes);
    EXPECT_EQ(sf2.majorVersion, 2);
    ASSERT_EQ(image.presets.size(), 1u);
    EXPECT_EQ(image.presets[0].name, "BELL.WAV");
    ASSERT_EQ(sf2.InstrumentCount(), 1u);
    const std::vector<Generator> zone = ZoneGenerators(sf2, sf2.InstrumentZones(0).begin);
    ASSERT_FALSE(zone.empty());
    // SoundFont 2 gives the order meaning: a key range counts only at the start of a zone, and
    // generators after the sample are ignored.
    EXPECT_EQ(zone.front().id, 43) << "the key range comes first";
    EXPECT_EQ(zone.back().id, 53) << "the sample comes last";
    // Looks the id up in the first zone of the first instrument. The result is empty when the zone
    // lacks the generator, which differs from an amount of 0.
    const auto amount = [&](uint16_t id) {
        return SoundFontBank::FindGenerator(sf2.instrumentGenerators,
                                            sf2.InstrumentZoneGenerators(sf2.InstrumentZones(0).begin), id);
    };
    EXPECT_EQ(amount(48), 100) << "the wave parameters stay";
    // The sample header below states 44100 although the frames were recorded at 22050, so untuned
    // they would sound twice as fast. Twelve semitones down halve the speed again. The amount is
    // kept as an unsigned word, where -12 reads 65524, hence the cast.
    EXPECT_EQ(static_cast<int16_t>(amount(51).value_or(0)), -12)
        << "a 22 kHz sample sounds an octave below 44.1 kHz";
    EXPECT_FALSE(amount(55).has_value()) << "SoundFont 2 has no pitch generator";
    const std::vector<uint8_t> records = SampleRecords(image.bytes);
    ASSERT_EQ(records.size(), 2 * 46u) << "the sample and the terminal record";
    // In a 46-byte record the name fills bytes 0 to 19, then come start at 20, end at 24, loop
    // start at 28, loop end at 32, the rate at 36 and the root key at 40.
    EXPECT_EQ(LoadU32(records.data() + 36), 44100u);
    EXPECT_EQ(records[40], 60) << "root key";
    EXPECT_EQ(LoadU32(records.data() + 24) - LoadU32(records.data() + 20), 2000u) << "every frame";
}

TEST(Sf2Image, DamagedSamplesTakeTheirZonesWithThemAndBadLoopsLoopTheWholeSample) {
    const Bytes sbk = SbkBuilder()
                          .AddSoundingPreset("Past the end", 0, 0, SineCycles(100, 0.01))
                          .AddSoundingPreset("Empty", 1, 0, SineCycles(100, 0.01))
                          .AddSoundingPreset("Bad loop", 2, 0, SineCycles(100, 0.01))
                          .Build();
    Bytes damaged = sbk;
    const std::string id = "shdr";
    // Points past the id and size of the chunk to its first record. SoundFont 1 sample records are
    // 16 bytes long: start, end, loop start and loop end. Sample 1 has its end at 16 + 4, and it
    // starts at word 116 because 100 words and 16 silent ones lie before it.
    const auto shdr = static_cast<size_t>(std::search(damaged.begin(), damaged.end(), id.begin(), id.end()) -
                                          damaged.begin()) +
                      8;
    StoreU32(&damaged[shdr + 4], 0x7FFFFFFF);    // sample 0 ends far past the sample data
    StoreU32(&damaged[shdr + 16 + 4], 116);      // sample 1 ends where it starts
    StoreU32(&damaged[shdr + 32 + 12], 1000000); // sample 2 loops past its end

    const Sf2Image image = ImageOf(damaged);
    EXPECT_EQ(image.presets.size(), 3u) << "every preset is still there; the broken ones play nothing";
    const SoundFontBank sf2 = Read(image.bytes);
    // The presets of samples 0 and 1 lose their zones, so just the instrument of the bad loop is
    // left, and one sample with the terminal record.
    EXPECT_EQ(sf2.InstrumentCount(), 1u);
    const std::vector<uint8_t> records = SampleRecords(image.bytes);
    ASSERT_EQ(records.size(), 2 * 46u);
    const uint32_t start = LoadU32(records.data() + 20);
    const uint32_t end = LoadU32(records.data() + 24);
    // The loop is mended to run from the start to the end of the sample; the sample itself keeps
    // its 100 words.
    EXPECT_EQ(LoadU32(records.data() + 28), start);
    EXPECT_EQ(LoadU32(records.data() + 32), end);
    EXPECT_EQ(end - start, 100u);
}

TEST(Sf2Image, OnePresetTakesOnlyItsOwnSamples) {
    const Bytes sbk = SbkBuilder()
                          .AddSoundingPreset("Low", 0, 0, SineCycles(300, 0.01))
                          .AddSoundingPreset("High", 1, 0, SineCycles(700, 0.02))
                          .Build();
    const SoundFontBank bank = Read(sbk);
    const auto high = FindPreset(bank, 0, 1);
    ASSERT_TRUE(high.has_value());
    const Sf2Image image = ImageOf(sbk, *high);
    ASSERT_EQ(image.presets.size(), 1u);
    EXPECT_EQ(image.presets[0].program, 1);
    const std::vector<uint8_t> records = SampleRecords(image.bytes);
    ASSERT_EQ(records.size(), 2 * 46u);
    // The length tells the samples apart: 700 words is "High", 300 would be "Low".
    EXPECT_EQ(LoadU32(records.data() + 24) - LoadU32(records.data() + 20), 700u);
    EXPECT_FALSE(FindPreset(bank, 0, 9).has_value());
}

// The pieces a player reads one after the other, each sample range taken from the source and
// followed by 46 zero words, are the image byte for byte (the sizes of the RIFF, sdta and smpl
// chunks mended for the samples left in the source); in the image every sample is followed by its
// zero words although its sample data is never zero-filled first.
TEST(Sf2Image, ThePiecesOfABankWithItsSamplesFromTheSourceAreItsImage) {
    struct Case {
        const char* what;
        Bytes sbk;
    };
    // The cases aim at the arithmetic of sizes and offsets: samples of odd length one after the
    // other, an INFO text that needs a RIFF pad byte, and a bank where the sample list adds
    // nothing between head and tail.
    const Case cases[] = {
        {"two presets", SbkBuilder()
                            .AddSoundingPreset("Low", 0, 0, SineCycles(301, 0.01))
                            .AddSoundingPreset("High", 1, 0, SineCycles(700, 0.02))
                            .Build()},
        {"an odd-sized name", SbkBuilder().SetInfo("INAM", "Odd").AddSoundingPreset("One", 0, 0, SineCycles(5, 0.2)).Build()},
        {"no samples", SbkBuilder().AddPreset("Silent", 0, 0, 0).Build()},
    };
    for (const Case& each : cases) {
        const SoundFontBank bank = Read(each.sbk);
        MemorySource imageSource(each.sbk);
        const auto image = BuildSf2Image(imageSource, bank);
        MemorySource piecesSource(each.sbk);
        const auto pieces = BuildSf2Pieces(piecesSource, bank);
        ASSERT_TRUE(image && pieces) << each.what;
        Bytes joined = pieces->head;
        for (const Sf2SampleRange& sample : pieces->samples) {
            // The offset into the source is in bytes but the length in 16-bit words, so only the
            // length is doubled.
            const auto from = each.sbk.begin() + static_cast<long>(sample.sourceOffset);
            joined.insert(joined.end(), from, from + static_cast<long>(sample.words) * 2);
            joined.insert(joined.end(), size_t{kSf2GuardWords} * 2, 0);
        }
        joined.insert(joined.end(), pieces->tail.begin(), pieces->tail.end());
        EXPECT_EQ(joined, image->bytes) << each.what;
        EXPECT_EQ(Read(joined).majorVersion, 2) << each.what;
        const std::vector<uint8_t> records = SampleRecords(image->bytes);
        // Two whole records must still fit, so the last one is never taken. With two samples the
        // chunk has 138 bytes and the loop runs at 0 and 46; with the terminal alone it does not
        // run.
        for (size_t record = 0; record + 2 * 46 <= records.size(); record += 46) { // not the terminal
            const uint32_t end = LoadU32(records.data() + record + 24);
            const std::string smpl = "smpl";
            const auto data = std::search(image->bytes.begin(), image->bytes.end(), smpl.begin(), smpl.end()) + 8;
            // End counts words from the start of the smpl data, so it is doubled to reach the
            // byte. The 46 words after it must all be zero.
            EXPECT_TRUE(std::all_of(data + end * 2, data + (end + 46) * 2, [](uint8_t byte) { return byte == 0; }))
                << each.what;
        }
    }
}

} // namespace
