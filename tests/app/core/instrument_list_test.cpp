#include "app/core/bank/instrument_list.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"
#include "tests/support/sbk_builder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::TempHome;

class InstrumentListTest : public ::testing::Test {
protected:
    // Installs the fake on each call, so a test fills in the fake's answers before or between
    // loads. The recorded calls add up over several loads.
    InstrumentRecords Load(const std::string& file, int selectedBank = 0) {
        api = talmiron.Install();
        return LoadInstrumentList(file, api, status, selectedBank);
    }
    // Goes through InstrumentLine, so a test compares the text of the list and not only the
    // fields.
    std::vector<std::string> Lines(const InstrumentRecords& records) {
        std::vector<std::string> lines;
        for (const InstrumentRecord& record : records) {
            lines.push_back(InstrumentLine(record));
        }
        return lines;
    }

    TempHome home;
    FakeTalmiron talmiron;
    TalmironApi api;
    StatusLine status;
};

TEST_F(InstrumentListTest, SbkPresetsUpToTheTerminalRecordIncludingShortNames) {
    testsupport::SbkBuilder sbk;
    // The number 300 is 256 + 44, which is why "Pad" is listed as 044. Its blanks are trimmed, and
    // the preset without a name still gets the line "003 - ".
    sbk.AddPreset("Grand Piano", 0).AddPreset("Sax", 66).AddPreset("", 3).AddPreset("  Pad  ", 300);
    talmiron.presetHeaders["C:\\SND\\MIX.SBK"] = sbk.PhdrData();
    const InstrumentRecords records = Load("C:\\SND\\MIX.SBK");
    EXPECT_EQ(Lines(records),
              (std::vector<std::string>{"000 - Grand Piano", "066 - Sax", "003 - ", "044 - Pad"}))
        << "a short name does not end the list; the number is the low byte of the preset number";
    EXPECT_EQ(records[1], (InstrumentRecord{66, 66, "C:\\SND\\MIX.SBK", "Sax"}));
    // Loading has to take back whatever it put on the status line.
    EXPECT_EQ(status.depth(), 0);
}

// Drum kits and variations share program numbers with bank 0: a line of a file of several banks
// shows the bank and finds the record of its own bank, never the first record of its number.
TEST_F(InstrumentListTest, PresetsOfSeveralBanksAreListedAndFoundByBankAndProgram) {
    testsupport::SbkBuilder sbk;
    // The arguments are the name, the program and the bank, which is 0 when left out. "Standard"
    // comes before "Piano 1" with the same program 0, so a search by number alone would return the
    // wrong record for the piano.
    sbk.AddPreset("Standard", 0, 128)
        .AddPreset("Piano 1", 0)
        .AddPreset("Room", 8, 128)
        .AddPreset("Celesta", 8);
    sbk.AddPreset("Detuned EP 1", 4, 8).AddPreset("EP 1", 4);
    talmiron.presetHeaders["C:\\SF2\\GM.SF2"] = sbk.PhdrData();
    const InstrumentRecords records = Load("C:\\SF2\\GM.SF2");
    struct Row {
        const char* line;
        uint16_t bank;
        int16_t number;
        const char* name;
    };
    const Row rows[] = {
        {"128:000 - Standard", 128, 0, "Standard"},
        {"000:000 - Piano 1", 0, 0, "Piano 1"},
        {"128:008 - Room", 128, 8, "Room"},
        {"000:008 - Celesta", 0, 8, "Celesta"},
        {"008:004 - Detuned EP 1", 8, 4, "Detuned EP 1"},
        {"000:004 - EP 1", 0, 4, "EP 1"},
    };
    ASSERT_EQ(records.size(), std::size(rows));
    // Takes each line there and back: the record makes the line, and the line has to find a record
    // with the same bank, number and name.
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(InstrumentLine(records[i]), rows[i].line);
        const InstrumentRecord* found = RecordForLine(records, rows[i].line);
        ASSERT_NE(found, nullptr) << rows[i].line;
        EXPECT_EQ(found->bank, rows[i].bank) << rows[i].line;
        EXPECT_EQ(found->number, rows[i].number) << rows[i].line;
        EXPECT_EQ(found->listNumber, rows[i].number) << rows[i].line;
        EXPECT_EQ(found->name, rows[i].name) << rows[i].line;
        EXPECT_TRUE(LineShowsPreset(rows[i].line, rows[i].bank, rows[i].number)) << rows[i].line;
        // Asks for the same number in another bank: 128 for the rows of bank 0, and 0 for the
        // others.
        EXPECT_FALSE(LineShowsPreset(rows[i].line, rows[i].bank == 0 ? 128 : 0, rows[i].number))
            << rows[i].line;
    }
    EXPECT_EQ(RecordForLine(records, "001:000 - Piano 1"), nullptr) << "no preset of bank 1";
    EXPECT_EQ(RecordForLine(records, "000 - Piano 1"), nullptr) << "a line without bank names no bank here";
}

// A file of one bank lists as it always did, whatever that bank is; its records keep the bank.
TEST_F(InstrumentListTest, PresetsOfOneBankAreListedWithoutTheirBank) {
    talmiron.presetHeaders["C:\\SF2\\KITS.SF2"] =
        testsupport::SbkBuilder().AddPreset("Standard", 0, 128).AddPreset("Room", 8, 128).PhdrData();
    const InstrumentRecords kits = Load("C:\\SF2\\KITS.SF2");
    EXPECT_EQ(Lines(kits), (std::vector<std::string>{"000 - Standard", "008 - Room"}));
    ASSERT_NE(RecordForLine(kits, "008 - Room"), nullptr);
    // The line does not show the bank, so the record is the only place where 128 survives.
    EXPECT_EQ(RecordForLine(kits, "008 - Room")->bank, 128);
    EXPECT_TRUE(LineShowsPreset("008 - Room", 128, 8));
    EXPECT_TRUE(LineShowsPreset("008 - Room", 0, 8)) << "a line without bank: its number alone";
}

TEST_F(InstrumentListTest, SoundFont2BanksAreListedLikeSbkFiles) {
    talmiron.presetHeaders["C:\\SND\\GM.SF2"] = testsupport::SbkBuilder().AddPreset("Piano 1", 0).PhdrData();
    EXPECT_EQ(Lines(Load("C:\\SND\\GM.SF2")), (std::vector<std::string>{"000 - Piano 1"}));
}

TEST_F(InstrumentListTest, BanksOfMoreThan166PresetsAreListedWhole) {
    testsupport::SbkBuilder sbk;
    // Programs repeat every 128 presets and the bank goes up by one each time: preset 399 is
    // program 15 of bank 3.
    for (int i = 0; i < 400; ++i) {
        sbk.AddPreset("Preset " + std::to_string(i), static_cast<uint16_t>(i % 128),
                      static_cast<uint16_t>(i / 128));
    }
    talmiron.presetHeaders["C:\\BIG.SBK"] = sbk.PhdrData();
    const InstrumentRecords records = Load("C:\\BIG.SBK");
    // A preset header takes 38 bytes, so 400 of them need at least 15200. The first buffer of 6350
    // is too small, the fake answers 5, and the whole list can come only from a second, larger
    // request.
    ASSERT_EQ(records.size(), 400u);
    EXPECT_EQ(records.back().name, "Preset 399");
    EXPECT_EQ(talmiron.calls.front(), "AWEGETSBKINSTRUMENTS(C:\\BIG.SBK,6350)") << "the usual buffer first";
}

TEST_F(InstrumentListTest, UnreadableSbkFilesListNothing) {
    // The fake answers 0 for this path but copies nothing. The path that is not listed below fails
    // with 1 instead, and both must give an empty list.
    talmiron.presetHeaders["C:\\EMPTY.SBK"] = {};
    EXPECT_TRUE(Load("C:\\EMPTY.SBK").empty()) << "an empty chunk";
    EXPECT_TRUE(Load("C:\\MISSING.SBK").empty());
    // A chunk too large for any buffer: the library answers 5 every time.
    talmiron.presetHeaders["C:\\HUGE.SBK"] = std::vector<uint8_t>(38u * 70000u, 'A');
    // The chunk has 38 * 70000 = 2660000 bytes, and the fake answers 5 to any smaller buffer. The
    // load has to give up at some size instead of growing its buffer without end.
    EXPECT_TRUE(Load("C:\\HUGE.SBK").empty());
}

TEST_F(InstrumentListTest, WavFilesOfferTheirAcceptedModes) {
    talmiron.wavModes["C:\\SND\\PIANO.WAV"] = {5, 9};
    const InstrumentRecords records = Load("C:\\SND\\PIANO.WAV");
    // The number of a line is the conversion mode itself and not its position, so the list goes
    // from 005 to 009.
    EXPECT_EQ(Lines(records), (std::vector<std::string>{"005 - 22 KHz - Mono", "009 - 11 KHz - Mono"}));
    EXPECT_EQ(records[0], (InstrumentRecord{5, 5, "C:\\SND\\PIANO.WAV", "22 KHz - Mono"}));
    // Neither file has an entry in the fake: the WAV file accepts no mode, and the text file is of
    // no kind that can be listed.
    EXPECT_TRUE(Load("C:\\SND\\NONE.WAV").empty());
    EXPECT_TRUE(Load("C:\\SND\\README.TXT").empty());
}

TEST_F(InstrumentListTest, AwbEntriesBecomeRecordsWithTheOldLayoutGettingTheSelectedBank) {
    // The number in front is the one the list shows, and the one in brackets is the preset's own,
    // with its source bank before it if there is one. The first entry is therefore listed as 0 but
    // plays preset 42.
    home.Write("BANKS/A.AWB", "[Instrument-List]\r\n"
                              "Instrument1=000:001 - C:\\SND\\PIANO.SBK/Grand Piano [042]\r\n"
                              "Instrument2=005 - C:\\SND\\DRUM.WAV/22 KHz - Mono [005]\r\n"
                              "Instrument3=garbage\r\n"
                              "Instrument4=003:001 - C:\\SF2\\GM.SF2/Standard [128:000]\r\n"
                              "Instrument6=after a gap\r\n");
    // The file was written as A.AWB and is asked for as A.awb, so the case of the name must not
    // matter.
    const InstrumentRecords records = Load("C:\\BANKS\\A.awb", 7);
    ASSERT_EQ(records.size(), 4u) << "the list ends at the first missing entry";
    EXPECT_EQ(records[0], (InstrumentRecord{42, 0, "C:\\SND\\PIANO.SBK", "Grand Piano"}));
    // An entry from a WAV file is named after the file and not after the mode text in its line.
    EXPECT_EQ(records[1], (InstrumentRecord{5, 5, "C:\\SND\\DRUM.WAV", "DRUM.WAV"}));
    // The empty record holds the place of the damaged entry, so the entries after it keep their
    // positions.
    EXPECT_EQ(records[2], (InstrumentRecord{0, 0, "", ""})) << "a damaged entry gives an empty record";
    EXPECT_EQ(records[3], (InstrumentRecord{0, 3, "C:\\SF2\\GM.SF2", "Standard", 128}))
        << "an entry of a drum kit keeps its source bank";
    // The line shows the list number 3 although the preset number is 0, and it leaves out source
    // bank 128.
    EXPECT_EQ(InstrumentLine(records[3]), "003 - Standard");
}

TEST_F(InstrumentListTest, AwbListsAtMost128Entries) {
    std::string text = "[Instrument-List]\r\n";
    // Two entries more than the limit, all of them well formed, so only the limit can end the
    // list.
    for (int n = 1; n <= 130; ++n) {
        text += "Instrument" + std::to_string(n) + "=000:000 - C:\\A.SBK/P [000]\r\n";
    }
    home.Write("B.AWB", text);
    EXPECT_EQ(Load("C:\\B.AWB").size(), 128u);

    // A huge file of another kind is not read.
    {
        // The file starts with the valid list from above, so an empty result comes from its size
        // and not its content. The inner block closes the stream before the file is loaded.
        std::ofstream huge(home.root() / "HUGE.AWB", std::ios::binary);
        huge << text;
        // Seeking past the end and writing one byte gives a file of 64 MB and one byte without
        // writing all the data between.
        huge.seekp(64 * 1024 * 1024);
        huge << 'x';
    }
    EXPECT_TRUE(Load("C:\\HUGE.AWB").empty());
}

// Found by fuzzing: a patch index of more digits than a line shows. The line's number still finds
// its record, so the instrument can be added.
TEST_F(InstrumentListTest, AwbEntriesWithOverlongPatchIndexesKeepTheirLines) {
    home.Write("C.AWB", "[Instrument-List]\r\n"
                        "Instrument1=0666666666666:000 - C:\\SND\\A.SBK/Far [001]\r\n"
                        "Instrument2=1500:000 - C:\\SND\\B.SBK/Beyond [002]\r\n");
    const InstrumentRecords records = Load("C:\\C.AWB");
    ASSERT_EQ(records.size(), 2u);
    // What number such an index turns into is left open. Only the way back counts: the line made
    // from a record must find one with the same list number.
    for (const InstrumentRecord& record : records) {
        const InstrumentRecord* found = RecordForLine(records, InstrumentLine(record));
        ASSERT_NE(found, nullptr) << InstrumentLine(record);
        EXPECT_EQ(found->listNumber, record.listNumber);
    }
}

TEST(InstrumentRecords, TheRecordOfALineIsFoundByItsListNumber) {
    const InstrumentRecords records = {{5, 5, "C:\\W.WAV", "22 KHz - Mono"},
                                       {9, 9, "C:\\W.WAV", "11 KHz - Mono"}};
    // The addresses are compared, so the result has to point into the given vector and not to a
    // copy. It is valid only as long as that vector is unchanged.
    EXPECT_EQ(RecordForLine(records, "009 - 11 KHz - Mono"), &records[1]);
    EXPECT_EQ(RecordForLine(records, "004 - x"), nullptr);
    EXPECT_EQ(ConversionModeName(11), "11 KHz - Right");
    // A number that is no conversion mode gives an empty name.
    EXPECT_EQ(ConversionModeName(12), "");
}

} // namespace
} // namespace kestravo
