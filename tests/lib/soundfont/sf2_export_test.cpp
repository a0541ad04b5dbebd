// The SoundFont 2 export as the program calls it: presets of several banks at slots of their own,
// read back by our reader and by FluidSynth, which plays every slot; a sample two presets use is
// stored once; presets whose files are missing are left out, and nothing is written without any.
#include "lib/exports/talmiron.h"
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/riff_reader.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/format/sf2_composer.h"
#include "lib/soundfont/format/soundfont_bank.h"
#include "tests/support/fluid_player.h"
#include "tests/support/preset_samples.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sound_measures.h"
#include "tests/support/wav_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
// The FluidPlayer renders at this rate and Frequency turns its output into hertz with the same
// value, so the two uses must stay equal or the measured pitches are scaled by their ratio.
constexpr double kRate = 44100.0;

class Sf2ExportTest : public ::testing::Test {
protected:
    // googletest builds a fresh fixture for each test, so a test may add to or cut files here
    // without touching another test. The sine waves differ in length and in their second argument,
    // which makes an exported sample traceable to its preset. AddSoundingPreset takes the program
    // before the bank: A.SBK holds programs 0 and 48 of bank 0, B.SBK program 5 of bank 0.
    void SetUp() override {
        testsupport::SbkBuilder()
            .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(4000, 0.01))
            .AddSoundingPreset("Strings", 48, 0, testsupport::SineCycles(6000, 0.02))
            .WriteTo(File("A.SBK"));
        testsupport::SbkBuilder()
            .AddSoundingPreset("Organ", 5, 0, testsupport::SineCycles(3000, 0.015))
            .WriteTo(File("B.SBK"));
    }

    std::string File(const std::string& name) const { return scratch.File(name); }

    // The file read back by our reader.
    soundfont::SoundFontBank ReadBack(const std::string& file) {
        soundfont::SoundFontBank bank;
        const auto source = soundfont::FileSource::Open(file);
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a bank. After a failed open the caller gets an empty bank, and
        // its own checks on counts fail as well.
        EXPECT_NE(source, nullptr);
        if (source) {
            EXPECT_EQ(soundfont::ReadSoundFontBank(*source, bank), soundfont::SbkResult::Ok);
        }
        return bank;
    }

    // Reads one INFO entry through the exported call. A nonzero result becomes "(none)", so an
    // absent entry can be told from an empty text.
    std::string Info(const std::string& file, const char* id) {
        // The buffer starts as zeros and its last byte is withheld from the call below, so the
        // text ends in a zero even if all the space offered is filled.
        char text[260] = {};
        if (AWEGETSBKINFO(file.c_str(), id, reinterpret_cast<uint8_t*>(text), sizeof text - 1) != 0)
            return "(none)";
        return text;
    }

    testsupport::ScratchFolder scratch;
};

TEST_F(Sf2ExportTest, EveryPresetLandsAtItsSlotUnderItsNameAndReadsBack) {
    const std::string a = File("A.SBK"), b = File("B.SBK"), out = File("OUT.SF2");
    // The fields are target bank, target program, source number, bank file, preset name and sound
    // name. The first row therefore takes program 48 of A.SBK and puts it at bank 3, program 0.
    // The file strings are borrowed pointers, so a and b must outlive the call.
    const AWESF2PRESET presets[] = {{3, 0, 48, a.c_str(), "My Strings", nullptr},
                                    {1, 7, 0, a.c_str(), "Grand", nullptr},
                                    {1, 8, 5, b.c_str(), "Church", nullptr}};
    // Starting from -1 shows that the call really stored a 0 for each preset, which an array of
    // zeros could not show.
    int16_t results[3] = {-1, -1, -1};
    ASSERT_EQ(AWEWRITESF2(out.c_str(), "SONG.AWB", presets, 3, results), 0);
    EXPECT_EQ(std::vector<int16_t>(results, results + 3), (std::vector<int16_t>{0, 0, 0}));

    const soundfont::SoundFontBank bank = ReadBack(out);
    EXPECT_EQ(bank.majorVersion, 2);
    ASSERT_EQ(bank.PresetCount(), 3u);
    struct Slot {
        const char* name;
        uint16_t bank, program;
    };
    // The headers are expected in the order of the request: the preset of bank 3 stays ahead of
    // those of bank 1, so nothing is sorted by slot.
    const Slot expected[] = {{"My Strings", 3, 0}, {"Grand", 1, 7}, {"Church", 1, 8}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bank.presetHeaders[i].name.Text(), expected[i].name);
        EXPECT_EQ(bank.presetHeaders[i].bank, expected[i].bank);
        EXPECT_EQ(bank.presetHeaders[i].preset, expected[i].program);
    }
    EXPECT_EQ(Info(out, "INAM"), "SONG.AWB");
    EXPECT_EQ(Info(out, "ISFT"), "KESTRAVO");
    // The creation date depends on when the test runs, so its presence is checked and not its
    // text.
    EXPECT_NE(Info(out, "ICRD"), "(none)");
    // The ifil chunk is two little-endian 16-bit words, major then minor. Bytes 0 and 2 are their
    // low bytes, here giving version 2.1.
    char version[4] = {};
    ASSERT_EQ(AWEGETSBKINFO(out.c_str(), "ifil", reinterpret_cast<uint8_t*>(version), sizeof version), 0u);
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[2], 1);
}

// Drum kits and variations share their program numbers with bank 0: the source number's bank byte
// names the preset that is exported, and a plain program number the lowest bank's, as it always did.
TEST_F(Sf2ExportTest, TheSourceNumberChoosesThePresetOfItsBank) {
    // Program 0 exists in banks 128, 8 and 0, in this file order, and program 8 in bank 128 alone.
    // Bank 0 comes last of the three on purpose: a search that took the first matching record
    // would pick "Standard" for a plain 0.
    testsupport::SbkBuilder()
        .AddSoundingPreset("Standard", 0, 128, testsupport::SineCycles(3000, 0.03))
        .AddSoundingPreset("Detuned", 0, 8, testsupport::SineCycles(5000, 0.02))
        .AddSoundingPreset("Piano 1", 0, 0, testsupport::SineCycles(4000, 0.01))
        .AddSoundingPreset("Room", 8, 128, testsupport::SineCycles(2000, 0.04))
        .WriteTo(File("GM.SBK"));
    const std::string gm = File("GM.SBK"), out = File("OUT.SF2");
    struct Case {
        int16_t source;
        int16_t result;
        uint16_t bank, program; // the source preset exported
    };
    // AWE_SOURCE_NUMBER takes bank, then program. Plain 0 must reach bank 0, the lowest that has
    // the program, and plain 8 must reach bank 128. Bank 9 has no program 0 and -1 names no
    // preset, so both give result 6; their bank and program fields are not looked at.
    const Case cases[] = {
        {AWE_SOURCE_NUMBER(128, 0), 0, 128, 0}, {0, 0, 0, 0},
        {AWE_SOURCE_NUMBER(8, 0), 0, 8, 0},     {8, 0, 128, 8}, // the only preset of program 8
        {AWE_SOURCE_NUMBER(9, 0), 6, 0, 0},     {-1, 6, 0, 0},
    };
    std::vector<AWESF2PRESET> presets;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index of the case is the target program, so the preset of case i is later found at
        // bank 1, program i, even when other cases were refused.
        presets.push_back({1, static_cast<int16_t>(i), cases[i].source, gm.c_str(), "Slot", nullptr});
    }
    std::vector<int16_t> results(presets.size(), -1);
    // The call as a whole returns 0 although two of the six presets are refused; those show up in
    // the results alone.
    ASSERT_EQ(
        AWEWRITESF2(out.c_str(), "", presets.data(), static_cast<uint16_t>(presets.size()), results.data()),
        0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(results[i], c.result) << c.source;
        if (c.result == 0) {
            const auto exported = testsupport::PresetSamples(out, 1, static_cast<uint16_t>(i));
            ASSERT_TRUE(exported.has_value()) << c.source;
            // The four source samples have different lengths (3000, 5000, 4000 and 2000 words), so
            // equal samples prove that the right preset was taken. The check for a value just
            // above keeps two missing presets from comparing as equal.
            EXPECT_EQ(exported, testsupport::PresetSamples(gm, c.bank, c.program)) << c.source;
        }
    }
}

TEST_F(Sf2ExportTest, ASampleThatTwoPresetsUseIsStoredOnce) {
    const std::string a = File("A.SBK");
    const AWESF2PRESET once[] = {{1, 0, 0, a.c_str(), "Piano", nullptr}};
    // Both rows name the same source preset and differ in slot and name, so all that the second
    // one may add is its own preset records.
    const AWESF2PRESET twice[] = {{1, 0, 0, a.c_str(), "Piano", nullptr},
                                  {2, 5, 0, a.c_str(), "Piano again", nullptr}};
    // The results array is optional: with a null pointer the return value is the only report.
    ASSERT_EQ(AWEWRITESF2(File("ONCE.SF2").c_str(), "", once, 1, nullptr), 0);
    ASSERT_EQ(AWEWRITESF2(File("TWICE.SF2").c_str(), "", twice, 2, nullptr), 0);
    EXPECT_EQ(ReadBack(File("TWICE.SF2")).sampleWords, ReadBack(File("ONCE.SF2")).sampleWords);
    EXPECT_EQ(ReadBack(File("TWICE.SF2")).samples.size(), ReadBack(File("ONCE.SF2")).samples.size());
    // Only a preset header and its zone more: far less than the 4,000 words of the sample.
    EXPECT_LT(fs::file_size(File("TWICE.SF2")) - fs::file_size(File("ONCE.SF2")), 200u);
}

TEST_F(Sf2ExportTest, PresetsWithoutTheirFileAreLeftOutAndNothingIsWrittenWithoutAny) {
    const std::string a = File("A.SBK"), gone = File("GONE.SBK"), out = File("OUT.SF2");
    // The rows cover the two ways to be left out and one good preset: a file that does not exist
    // gives 1, a file without the wanted preset gives 6, and the last gives 0.
    const AWESF2PRESET presets[] = {{0, 0, 0, gone.c_str(), "Gone", nullptr},
                                    {0, 1, 99, a.c_str(), "No such preset", nullptr},
                                    {0, 2, 48, a.c_str(), "Strings", nullptr}};
    int16_t results[3] = {};
    ASSERT_EQ(AWEWRITESF2(out.c_str(), "", presets, 3, results), 0);
    EXPECT_EQ(std::vector<int16_t>(results, results + 3), (std::vector<int16_t>{1, 6, 0}));
    EXPECT_EQ(ReadBack(out).PresetCount(), 1u);

    const std::string nothing = File("NOTHING.SF2");
    // A count of 2 passes just the two unusable rows. The return value is then 3, and no empty
    // file may stay behind.
    EXPECT_EQ(AWEWRITESF2(nothing.c_str(), "", presets, 2, results), 3);
    EXPECT_FALSE(fs::exists(nothing));
    // The one row passed here is the good one, so the 1 comes from the output path that cannot be
    // written and not from a lack of presets, which would give 3.
    EXPECT_EQ(AWEWRITESF2("Q:\\NO\\DRIVE.SF2", "", presets + 2, 1, results), 1);
}

TEST_F(Sf2ExportTest, PresetsOfACompressedSoundFontAreRefusedAsSuch) {
    const std::string sf3 = File("OBOE.SF3"), a = File("A.SBK"), out = File("OUT.SF2");
    testsupport::WriteBytes(sf3, testsupport::CompressedSoundFontLike());
    const AWESF2PRESET presets[] = {{0, 0, 68, sf3.c_str(), "Oboe", nullptr},
                                    {0, 2, 48, a.c_str(), "Strings", nullptr}};
    int16_t results[2] = {};
    ASSERT_EQ(AWEWRITESF2(out.c_str(), "", presets, 2, results), 0);
    // Code 7 sets a compressed bank apart from a missing file (1) and a missing preset (6). It
    // concerns that row alone: the strings are still written and the call returns 0.
    EXPECT_EQ(std::vector<int16_t>(results, results + 2), (std::vector<int16_t>{7, 0}));
    EXPECT_EQ(ReadBack(out).PresetCount(), 1u);
}

// FNV-1a over every byte: a fingerprint of the composed file that holds on every machine.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : bytes) {
        // FNV-1a mixes the byte in before it multiplies; the other order is FNV-1 and gives other
        // values. The product wraps modulo 2^64, which is defined for unsigned types, so the
        // result does not depend on the compiler. No bytes at all return the starting value.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// The composed file keeps its bytes: presets of the installed TimGM6mb (melodic and drums, one taken
// twice, so samples and instruments are shared) beside the SoundFont 1 presets of A.SBK, which are
// converted on the way.
TEST_F(Sf2ExportTest, AComposedFileKeepsItsBytes) {
    const std::string tim = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // A missing font fails this test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    ASSERT_TRUE(fs::exists(tim)) << "TimGM6mb is a dependency";
    soundfont::Sf2Composer composer;
    // The key given here is how AddPreset and Bank refer to the file later on, so a bank has to be
    // added before its presets are taken.
    ASSERT_EQ(composer.AddBank("tim", soundfont::FileSource::Open(tim)), soundfont::SbkResult::Ok);
    ASSERT_EQ(composer.AddBank("a", soundfont::FileSource::Open(File("A.SBK"))), soundfont::SbkResult::Ok);
    struct Taken {
        const char* key;
        uint16_t bank, program; // in the source
        soundfont::Sf2Preset as;
    };
    // Each row gives a source key, the bank and program there, and the name, bank and program in
    // the new file. The order of the rows is the order of the AddPreset calls and thus part of the
    // input that the fingerprint stands for.
    const Taken taken[] = {
        {"tim", 0, 0, {"Piano", 1, 0}},       {"tim", 128, 0, {"Drums", 1, 1}},
        {"tim", 0, 40, {"Violin", 1, 2}},     {"a", 0, 48, {"Strings", 2, 0}},
        {"tim", 0, 0, {"Piano again", 2, 1}}, {"a", 0, 0, {"Old Piano", 2, 2}},
    };
    for (const Taken& t : taken) {
        // FindPreset turns bank and program into an index within that bank, which is what
        // AddPreset takes. It may come back empty, so it is checked before it is dereferenced.
        const auto index = soundfont::FindPreset(*composer.Bank(t.key), t.bank, t.program);
        ASSERT_TRUE(index) << t.as.name;
        ASSERT_TRUE(composer.AddPreset(t.key, *index, t.as)) << t.as.name;
    }
    // The date is passed in as fixed text. A date taken from the clock would change the
    // fingerprint from day to day.
    const auto image = composer.Write({"SONG.AWB", "December 21, 2026", "KESTRAVO"});
    ASSERT_TRUE(image);
    // The size and the hash are both checked even if one fails: a changed size means that records
    // or samples were added or lost, while a changed hash at the same size means that contents or
    // order differ.
    EXPECT_EQ(image->bytes.size(), 658516u);
    EXPECT_EQ(Fingerprint(image->bytes), 12046243185659814728ull);
}

// One bank file named through several spellings (case, "/" for "\\", ".", the Z: drive that holds
// the whole host, links) is read once: its samples are stored once, as for a single preset.
TEST_F(Sf2ExportTest, OneFileUnderManySpellingsIsStoredOnce) {
    // With HOME set to the scratch folder, the C: paths below lead into it, so C:\\SF\\TIM.SF2 is
    // the file written next.
    scratch.SetEnvironment("HOME", File(""));
    fs::create_directories(File("SF"));
    testsupport::SbkBuilder()
        .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(4000, 0.01))
        .WriteTo(File("SF/TIM.SF2"));
    fs::create_symlink(File("SF/TIM.SF2"), File("SF/LINK.SF2"));
    // A hard link has a path of its own that no resolving of links or dots leads back to TIM.SF2,
    // so comparing cleaned-up paths is not enough to pass: the files themselves must be recognised
    // as the same.
    fs::create_hard_link(File("SF/TIM.SF2"), File("SF/HARD.SF2"));
    std::string zDrive = "Z:" + File("SF/TIM.SF2");
    std::replace(zDrive.begin(), zDrive.end(), '/', '\\');
    const std::string spellings[] = {
        "C:\\SF\\TIM.SF2",  "c:\\sf\\tim.sf2", "C:/SF/TIM.SF2", "C:\\SF\\.\\TIM.SF2", zDrive,
        "C:\\SF\\LINK.SF2", "C:\\SF\\HARD.SF2"};
    std::vector<AWESF2PRESET> presets;
    for (const std::string& spelling : spellings) {
        // The size before the push serves as the program, so the seven spellings get programs 0 to
        // 6 of bank 1. The struct keeps the pointer from c_str(), so the loop must go by
        // reference: a copy of the string would be gone after its turn.
        presets.push_back({1, static_cast<int16_t>(presets.size()), 0, spelling.c_str(), "Piano", nullptr});
    }
    std::vector<int16_t> results(presets.size(), -1);
    ASSERT_EQ(AWEWRITESF2(File("MANY.SF2").c_str(), "", presets.data(), static_cast<uint16_t>(presets.size()),
                          results.data()),
              0);
    EXPECT_EQ(results, std::vector<int16_t>(presets.size(), 0));
    // The first spelling alone gives the reference file that the seven-slot file is measured
    // against.
    ASSERT_EQ(AWEWRITESF2(File("ONE.SF2").c_str(), "", presets.data(), 1, nullptr), 0);
    const soundfont::SoundFontBank many = ReadBack(File("MANY.SF2"));
    const soundfont::SoundFontBank one = ReadBack(File("ONE.SF2"));
    EXPECT_EQ(many.PresetCount(), presets.size());
    EXPECT_EQ(many.samples.size(), one.samples.size());
    EXPECT_EQ(many.sampleWords, one.sampleWords);
    EXPECT_EQ(many.InstrumentCount(), one.InstrumentCount());
}

// The names of the instrument or sample headers ("inst", "shdr") of a SoundFont 2 file, the
// terminal record left out.
std::vector<std::string> HeaderNames(const std::string& file, const char* chunk, size_t recordSize) {
    const auto source = soundfont::FileSource::Open(file);
    if (!source) {
        return {};
    }
    // The path goes from the RIFF form to its pdta list and then to the named chunk. A step that
    // finds nothing leaves the next one empty too, and the result is an empty list.
    soundfont::RiffReader riff(*source);
    const auto form = riff.FindList(riff.WholeFile(), soundfont::ids::kRiff, soundfont::ids::kSfbk);
    const auto pdta =
        form ? riff.FindList(form->Children(), soundfont::ids::kList, soundfont::ids::kPdta) : std::nullopt;
    const auto records = pdta ? riff.Find(pdta->Children(), soundfont::FourCC::Of(chunk)) : std::nullopt;
    if (!records) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(records->AvailableSize()));
    // The vector is cut to the bytes really read, so a chunk that ends early yields fewer names
    // and no made-up ones.
    bytes.resize(riff.ReadData(*records, 0, bytes));
    std::vector<std::string> names;
    // The strict comparison drops the last record. With three records of 22 bytes, 66 in all, the
    // loop runs at 0 and 22 and stops at 44, because 44 + 22 is not below 66.
    for (size_t at = 0; at + recordSize < bytes.size(); at += recordSize) { // the last is the terminal
        const char* name = reinterpret_cast<const char*>(bytes.data() + at);
        // A name field is 20 bytes and has no closing zero when the name fills it, so the length
        // is limited to the field.
        names.emplace_back(name, strnlen(name, 20));
    }
    return names;
}

// Converted WAV files carry their own names in the export, not the conversion's ("Generated
// Instr.", "Sample 1"): a mono file's instrument and sample, a stereo file's two samples numbered,
// a long name cut to the 20 characters; presets without a sound name keep the file's names.
TEST_F(Sf2ExportTest, ConvertedWavFilesNameTheirInstrumentsAndSamples) {
    std::vector<int16_t> tone(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100));
    testsupport::WriteBytes(File("KICK.WAV"), testsupport::BuildWav({.channels = 1, .sampleRate = 44100},
                                                                    testsupport::Pcm16(tone)));
    std::vector<int16_t> both;
    for (const int16_t value : tone) {
        both.push_back(value);
        // The right channel is the left one negated, so the two channels carry different data and
        // the file is truly stereo.
        both.push_back(static_cast<int16_t>(-value));
    }
    testsupport::WriteBytes(File("PADS.WAV"), testsupport::BuildWav({.channels = 2, .sampleRate = 44100},
                                                                    testsupport::Pcm16(both)));
    // The entry -1 resets the generator table, which outlives a single test, so that settings made
    // elsewhere do not enter the banks converted here.
    AWESETGENTABLE(-1, 0);
    ASSERT_EQ(AWEWRITESBK(File("KICK.SBK").c_str(), File("KICK.WAV").c_str(), "KICK.WAV", 1), 0);
    ASSERT_EQ(AWETESTWAVEFILE(File("PADS.WAV").c_str(), 0), 1) << "the stereo choice";
    ASSERT_EQ(AWEWRITESBK(File("PADS.SBK").c_str(), File("PADS.WAV").c_str(), "PADS.WAV", 0), 0);
    const std::string kick = File("KICK.SBK"), pads = File("PADS.SBK"), a = File("A.SBK"),
                      out = File("OUT.SF2");
    // The last field is the sound name. It is given for the two converted files, while the null of
    // the third row leaves the names that A.SBK has.
    const AWESF2PRESET presets[] = {{0, 0, 0, kick.c_str(), "KICK.WAV", "KICK.WAV"},
                                    {0, 1, 0, pads.c_str(), "PADS.WAV", "A VERY LONG NAME.WAV"},
                                    {0, 2, 48, a.c_str(), "Strings", nullptr}};
    ASSERT_EQ(AWEWRITESF2(out.c_str(), "", presets, 3, nullptr), 0);
    EXPECT_EQ(HeaderNames(out, "inst", 22),
              (std::vector<std::string>{"KICK.WAV", "A VERY LONG NAME.WAV", "Instrument 2"}));
    // A stereo number has to fit into the 20 characters too. "A VERY LONG NAME.WAV" is exactly 20
    // long, so the instrument keeps it whole, while the samples keep 18 characters and add " 1" or
    // " 2".
    EXPECT_EQ(HeaderNames(out, "shdr", 46), (std::vector<std::string>{"KICK.WAV", "A VERY LONG NAME.W 1",
                                                                      "A VERY LONG NAME.W 2", "Sample 2"}));
}

// The samples are read from the bank file when the file is written: a bank file cut short in between
// fails the write instead of giving a file with part of a sample.
TEST_F(Sf2ExportTest, ABankFileCutShortBeforeTheWriteFailsIt) {
    fs::copy_file(File("A.SBK"), File("CUT.SBK"));
    soundfont::Sf2Composer composer;
    ASSERT_EQ(composer.AddBank("cut", soundfont::FileSource::Open(File("CUT.SBK"))),
              soundfont::SbkResult::Ok);
    // FindSource takes a source number as the exported call does, so the plain 48 finds the
    // strings.
    ASSERT_TRUE(
        composer.AddPreset("cut", *soundfont::FindSource(*composer.Bank("cut"), 48), {"Strings", 0, 0}));
    soundfont::MemorySink whole;
    // The same composer first writes the whole file. That shows the request is sound, so the later
    // failure can only come from the shortened bank.
    ASSERT_TRUE(composer.Write({"", "", ""}, whole));
    // The piano takes 4,000 words and the strings 6,000, about 20,000 bytes together. Half the
    // file ends near byte 10,000, past the piano at about 8,000 and inside the strings. The preset
    // tables were read by AddBank, so losing them as well does not matter here.
    fs::resize_file(File("CUT.SBK"), fs::file_size(File("CUT.SBK")) / 2); // within the strings sample
    soundfont::MemorySink cut;
    EXPECT_FALSE(composer.Write({"", "", ""}, cut));
}

TEST_F(Sf2ExportTest, FluidSynthPlaysEverySlotAndAConvertedWavAtItsPitch) {
    std::vector<int16_t> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100));
    testsupport::WriteBytes(File("SINE.WAV"), testsupport::BuildWav({.channels = 1, .sampleRate = 44100},
                                                                    testsupport::Pcm16(sine)));
    AWESETGENTABLE(-1, 0);
    ASSERT_EQ(AWEWRITESBK(File("SINE.SBK").c_str(), File("SINE.WAV").c_str(), "SINE.WAV", 1), 0);

    const std::string a = File("A.SBK"), b = File("B.SBK"), wave = File("SINE.SBK"), out = File("OUT.SF2");
    const AWESF2PRESET presets[] = {{1, 0, 0, a.c_str(), "Piano", nullptr},
                                    {1, 1, 48, a.c_str(), "Strings", nullptr},
                                    {2, 0, 5, b.c_str(), "Organ", nullptr},
                                    {3, 4, 0, wave.c_str(), "SINE.WAV", nullptr}};
    ASSERT_EQ(AWEWRITESF2(out.c_str(), "", presets, 4, nullptr), 0);

    testsupport::FluidPlayer player(kRate);
    const int font = player.Load(out);
    ASSERT_NE(font, FLUID_FAILED);
    for (const AWESF2PRESET& preset : presets) {
        ASSERT_TRUE(player.Select(font, preset.bank, preset.program)) << preset.name;
        // A slot that FluidSynth accepts can still be silent, for instance when its zones are
        // ignored, so the energy of a short note is checked too.
        EXPECT_GT(testsupport::Energy(player.Play(60, 0.05)), 1e-3) << preset.name;
    }
    ASSERT_TRUE(player.Select(font, 3, 4));
    // Key 60 must return the 440 Hz of the WAV file unchanged, and key 72, twelve semitones
    // higher, twice that. The tolerance doubles with the pitch, so it is the same musical interval
    // in both checks.
    EXPECT_NEAR(testsupport::Frequency(player.Play(60, 0.4), kRate), 440.0, 2.0);
    EXPECT_NEAR(testsupport::Frequency(player.Play(72, 0.4), kRate), 880.0, 4.0);
}

} // namespace
