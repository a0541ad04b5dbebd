// The virtual bank files of the Linux SoundFont loader: lines parsed, mappings made entries or told
// with their reason, fonts and included files found as the loader finds them, every file awesfx
// ships imported, exported and imported again to the same entries.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bnk/bnk_export.h"
#include "app/core/bnk/bnk_import.h"
#include "tests/app/core/test_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace kestravo::bnk {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

// Tests that read this folder are skipped when test.bnk is not in it.
constexpr const char* kShippedFolder = "/usr/share/sounds/sf2";

// Takes its arguments in the order of the written line: font preset, card preset, font, name.
// Within a Preset the program comes before the bank, so "0/128/35" is {0, 128, 35} with the key
// last.
Line Mapping(Preset source, Preset map, std::string font = "", std::string name = "") {
    Line line;
    line.kind = Line::Kind::Mapping;
    line.source = source;
    line.map = map;
    line.font = std::move(font);
    line.name = std::move(name);
    return line;
}

// An include line keeps its argument in `file`, the other kinds in `font`. Called with a kind
// alone, as for malformed lines, it leaves both empty, so a malformed line must compare equal
// without any half-read fields.
Line Other(Line::Kind kind, std::string argument = "") {
    Line line;
    line.kind = kind;
    (kind == Line::Kind::Include ? line.file : line.font) = std::move(argument);
    return line;
}

TEST(BnkLine, EachKindOfLine) {
    // The edge cases to keep: blank and comment lines equal a default Line; a missing bank means
    // 0, so "5:7" is 5/0 to 7/0; a carriage return at the end is dropped; "#" starts a comment at
    // the start of a word but belongs to the text inside one, as in "GM#1.sf2" and "A#". A
    // negative or empty number makes the line malformed.
    const struct {
        const char* text;
        Line line;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# map music box on preset 0", {}},
        {"10/0:0/0:synthgm DummyPiano", Mapping({10, 0}, {0, 0}, "synthgm", "DummyPiano")},
        {"0/128/35:8/128/35:chaos4m Test Drum", Mapping({0, 128, 35}, {8, 128, 35}, "chaos4m", "Test Drum")},
        {"0/128:64/128\t\t# map standard 1", Mapping({0, 128}, {64, 128})},
        {"56/128/49:120/1\tCut Noise", Mapping({56, 128, 49}, {120, 1}, "", "Cut Noise")},
        {"*/1:*/1:chaos8m", Mapping({kAny, 1}, {kAny, 1}, "chaos8m")},
        {"5:7:piano.sf2\r", Mapping({5, 0}, {7, 0}, "piano.sf2")},
        {"0/0:1/0:/home/u/GM#1.sf2 A#", Mapping({0, 0}, {1, 0}, "/home/u/GM#1.sf2", "A#")},
        {"default synthgs", Other(Line::Kind::Default, "synthgs")},
        {"  include xgsfx.bnk  # the effects", Other(Line::Kind::Include, "xgsfx.bnk")},
        {"default", Other(Line::Kind::Malformed)},
        {"include", Other(Line::Kind::Malformed)},
        {"12", Other(Line::Kind::Malformed)},
        {"1:2:3:4", Other(Line::Kind::Malformed)},
        {"1/2/3/4:0", Other(Line::Kind::Malformed)},
        {"a/0:1/0:font", Other(Line::Kind::Malformed)},
        {"-1/0:1/0:font", Other(Line::Kind::Malformed)},
        {"1/:1/0:font", Other(Line::Kind::Malformed)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLine(c.text), c.line) << c.text;
}

TEST(BnkLine, PresetsAreWrittenAsTheLoaderReadsThem) {
    for (const char* text : {"0/0", "127/5", "0/128/35", "*/1"}) {
        const auto preset = ParsePreset(text);
        // Stops the test on a failed parse, because the next line dereferences the optional.
        ASSERT_TRUE(preset) << text;
        EXPECT_EQ(PresetText(*preset), text);
    }
    // The short form does not come back as it was typed: the missing bank is filled in as 0 and
    // then written out.
    EXPECT_EQ(PresetText(*ParsePreset("12")), "12/0");
}

TEST(BnkImport, AMappingBecomesTheEntryOfItsSlotOrTellsWhyNot) {
    // Each case expects either an entry or a reason, with the other one empty. Entry texts begin
    // with program and bank of the card's slot and end with the source: "[010]" for bank 0, but
    // bank before program for others, so 126/5 of the font gives "[005:126]". The limits differ by
    // side: bank 128 is accepted as a source yet refused as a slot, and source banks go up to 255.
    const struct {
        Line line;
        std::string entry;
        std::string reason;
    } cases[] = {
        {Mapping({10, 0}, {0, 0}), "000:000 - C:\\SF\\GM.SF2/Box [010]", ""},
        {Mapping({0, 0}, {127, 127}), "127:127 - C:\\SF\\GM.SF2/Box [000]", ""},
        {Mapping({kAny, 1}, {kAny, 1}), "", "\"*\" stands for many presets; an entry holds one"},
        {Mapping({0, 128, 35}, {8, 127}), "", "one key of a preset; an entry holds a whole preset"},
        {Mapping({0, 0}, {8, 1, 40}), "", "one key of a preset; an entry holds a whole preset"},
        {Mapping({0, 128}, {0, 128}), "", "bank 128 is not one of the card's banks 0 to 127"},
        {Mapping({0, 0}, {200, 1}), "", "preset 200 is not one of a bank's slots 0 to 127"},
        {Mapping({300, 0}, {1, 1}), "", "the font's preset 300 is beyond 127"},
        {Mapping({126, 5}, {126, 5}), "126:005 - C:\\SF\\GM.SF2/Box [005:126]", ""},
        {Mapping({0, 128}, {0, 1}), "000:001 - C:\\SF\\GM.SF2/Box [128:000]", ""},
        {Mapping({0, 300}, {0, 1}), "", "the font's bank 300 is beyond 255"},
    };
    for (const auto& c : cases) {
        const auto [entry, reason] = EntryForMapping(c.line, "C:\\SF\\GM.SF2", "Box");
        EXPECT_EQ(entry, c.entry) << PresetText(c.line.source) << ":" << PresetText(c.line.map);
        EXPECT_EQ(reason, c.reason) << entry;
    }
}

TEST(BnkImport, TheNameIsTheFontsElseTheLinesWordsElseTheNumber) {
    // TimGM6mb's way: the drum kits of bank 128 have the programs of the melodic presets.
    const InstrumentRecords presets = {{0, 0, "C:\\GM.SF2", "Standard", 128, true},
                                       {0, 0, "C:\\GM.SF2", "Piano", 0, true},
                                       {3, 3, "C:\\GM.SF2", "Harpsichord", 0, true}};
    EXPECT_EQ(EntryName(Mapping({3, 0}, {0, 1}, "gm", "My Harp"), presets), "Harpsichord");
    EXPECT_EQ(EntryName(Mapping({5, 0}, {0, 1}, "gm", "My Harp"), presets), "My Harp");
    // Program 3 exists, but only in bank 0, so the line's own words are used rather than the name
    // of a different preset.
    EXPECT_EQ(EntryName(Mapping({3, 128}, {0, 1}, "gm", "My Harp"), presets), "My Harp") << "not in bank 128";
    EXPECT_EQ(EntryName(Mapping({0, 0}, {0, 1}, "gm"), presets), "Piano");
    EXPECT_EQ(EntryName(Mapping({0, 128}, {0, 1}, "gm"), presets), "Standard");
    EXPECT_EQ(EntryName(Mapping({4, 0}, {0, 1}, "gm"), presets), "Preset 4");
}

// Stands in for the reference search. A path without a prepared answer counts as not found, and
// `asked` shows which fonts got as far as this search.
class RecordingFinder : public SbkFileFinder {
public:
    std::map<std::string, std::string> answers; // asked path -> found path ("" when not found)
    std::vector<std::string> asked;
    std::string FindSbkFile(const std::string& dosPath) override {
        asked.push_back(dosPath);
        const auto found = answers.find(dosPath);
        return found == answers.end() ? std::string() : found->second;
    }
};

class BnkFiles : public ::testing::Test {
protected:
    // Reads a file from the temporary BNK folder. Whatever font is asked about, the answer is a
    // single preset 0 called "Grand Piano", so a mapping from preset 0 of bank 0 takes that name
    // and others fall back to the line's words or "Preset n".
    Import Read(const std::string& name) {
        ImportSources sources;
        sources.searchFolders = searchFolders;
        sources.finder = &finder;
        sources.presets = [this](const std::string& font) {
            // Notes each request, so a test can tell whether a font was opened again for a later
            // line.
            fontsRead.push_back(font);
            return InstrumentRecords{{0, 0, font, "Grand Piano"}};
        };
        return ReadBankFile(home.root() / "BNK" / name, sources);
    }
    TempHome home;
    RecordingFinder finder;
    std::vector<fs::path> searchFolders;
    std::vector<std::string> fontsRead;
};

TEST_F(BnkFiles, FontsAreFoundInTheBanksFolderTheSearchPathOrByTheReferenceSearch) {
    home.Write("BNK/Piano.SF2", "font");
    home.Write("FONTS/organ.sbk", "font");
    home.Write("BNK/MAIN.BNK", "0/0:1/1:piano\n"       // the bank's folder, extension and case added
                               "0/0:2/1:organ Organ\n" // the search path
                               "1/0:3/1:piano.sf2\n"   // named with its extension, read once
                               "0/0:4/1:lost\n"        // the reference search finds it
                               "0/0:5/1:gone.sbk\n");  // found nowhere
    searchFolders = {home.root() / "FONTS"};
    // The key is the path the importer is expected to ask for: the bank's own folder, the name as
    // written, and ".sf2" added because "lost" has no extension.
    finder.answers["C:\\BNK\\lost.sf2"] = "C:\\FOUND\\LOST.SF2";

    const Import read = Read("MAIN.BNK");
    ASSERT_TRUE(read.read);
    // The second entry is "Grand Piano" although its line says "Organ", since the font's own name
    // goes first. The third maps preset 1, which the font does not list, and its line has no
    // words, so it becomes "Preset 1".
    EXPECT_EQ(read.entries, (std::vector<std::string>{
                                "001:001 - C:\\BNK\\Piano.SF2/Grand Piano [000]",
                                "002:001 - C:\\FONTS\\organ.sbk/Grand Piano [000]",
                                "003:001 - C:\\BNK\\Piano.SF2/Preset 1 [001]",
                                "004:001 - C:\\FOUND\\LOST.SF2/Grand Piano [000]",
                            }));
    // The search is asked only about fonts that neither folder holds, in line order. "gone.sbk"
    // already has an extension and gets none added.
    EXPECT_EQ(finder.asked, (std::vector<std::string>{"C:\\BNK\\lost.sf2", "C:\\BNK\\gone.sbk"}));
    EXPECT_EQ(read.notices,
              (std::vector<Notice>{{"MAIN.BNK", 5, "0/0:5/1:gone.sbk", "the font gone.sbk was not found"}}));
    EXPECT_EQ(std::count(fontsRead.begin(), fontsRead.end(), "C:\\BNK\\Piano.SF2"), 1)
        << "each font read once";
}

TEST_F(BnkFiles, IncludedFilesAreReadWhereTheyAreIncludedAndEveryLineNotTakenIsTold) {
    home.Write("BNK/gm.sf2", "font");
    home.Write("BNK/MAIN.BNK", "# the main bank\n"
                               "0/0:0/1:gm\n"
                               "include part.bnk\n"
                               "include missing.bnk\n"
                               "0/0:1/1:gm Second\n"
                               "default gm\n"
                               "what is this\n");
    home.Write("BNK/part.bnk", "5/0:7/1:gm\n"
                               "6/0:0/1:gm\n"
                               "0/128/35:8/128/35:gm Drum\n"
                               "include part.bnk\n");
    const Import read = Read("MAIN.BNK");
    EXPECT_EQ(read.entries, (std::vector<std::string>{"000:001 - C:\\BNK\\gm.sf2/Grand Piano [000]",
                                                      "007:001 - C:\\BNK\\gm.sf2/Preset 5 [005]",
                                                      "001:001 - C:\\BNK\\gm.sf2/Grand Piano [000]"}));
    const std::vector<Notice> expected = {
        {"part.bnk", 2, "6/0:0/1:gm", "the slot is taken by line 2 of MAIN.BNK"},
        {"part.bnk", 3, "0/128/35:8/128/35:gm Drum", "one key of a preset; an entry holds a whole preset"},
        {"part.bnk", 4, "include part.bnk", "the included file part.bnk includes itself"},
        {"MAIN.BNK", 4, "include missing.bnk", "the included file missing.bnk was not found"},
        {"MAIN.BNK", 6, "default gm",
         "a default font: the virtual bank holds single presets, so the other presets of gm are not in it"},
        {"MAIN.BNK", 7, "what is this", "not a line of a bank file"},
    };
    EXPECT_EQ(read.notices, expected);
    // The 2 limits how many notices are listed, not how many are counted: six in the heading, two
    // written out, and 6 - 2 = 4 in the last line. Lines of included files count under the main
    // file's name.
    EXPECT_EQ(NoticesMessage("C:\\BNK\\MAIN.BNK", read.notices, 2),
              "6 lines of C:\\BNK\\MAIN.BNK could not become entries of the virtual bank:\n"
              "part.bnk 2: 6/0:0/1:gm - the slot is taken by line 2 of MAIN.BNK\n"
              "part.bnk 3: 0/128/35:8/128/35:gm Drum - one key of a preset; an entry holds a whole preset\n"
              "... and 4 more");
}

TEST_F(BnkFiles, AFileThatCannotBeReadIsToldAsSuch) {
    // A missing file gives read == false, which sets it apart from a file that was read but
    // yielded no entries.
    EXPECT_FALSE(Read("NONE.BNK").read);
}

TEST_F(BnkFiles, ExportWritesALineTheLoaderReadsPerEntryAndTellsTheEntriesItCannot) {
    home.Write("SF/GM.SF2", "font");
    home.Write("MY SF/GM.SF2", "font");
    home.Write("SND/KICK.WAV", "wave");
    // Three entries can be written and three cannot. The second spells the font's path in lower
    // case and must still find SF/GM.SF2; the last one comes from bank 128 of its font.
    const std::vector<std::string> entries = {
        BankEntry::Make(0, 1, "C:\\SF\\GM.SF2", "Grand Piano", 0).text(),
        BankEntry::Make(12, 3, "C:\\sf\\gm.sf2", "Marimba", 12).text(),
        BankEntry::Make(4, 1, "C:\\SND\\KICK.WAV", "22 KHz - Mono", 5).text(),
        BankEntry::Make(5, 1, "C:\\MY SF\\GM.SF2", "Piano", 0).text(),
        BankEntry::Make(6, 1, "C:\\SF\\NONE.SF2", "Piano", 0).text(),
        BankEntry::Make(9, 2, "C:\\SF\\GM.SF2", "Standard", 0, 128).text(),
    };
    const Export written = BankFileText(entries, "C:\\BANKS\\ROCK.AWB");
    // The export names the font by its path on the host and in its real case, since that is the
    // path the loader opens, not the DOS path of the entry.
    const std::string font = (home.root() / "SF" / "GM.SF2").string();
    // Source first, then slot: slot 9 of bank 2 holding program 0 of bank 128 is written
    // "0/128:9/2". Entries that cannot be written leave no gap or placeholder between the lines.
    EXPECT_EQ(written.text, "# Virtual bank C:\\BANKS\\ROCK.AWB, written by KESTRAVO\n"
                            "# font preset/bank : card preset/bank : font, name\n"
                            "0/0:0/1:" +
                                font +
                                " Grand Piano\n"
                                "12/0:12/3:" +
                                font +
                                " Marimba\n"
                                "0/128:9/2:" +
                                font + " Standard\n");
    // Each text left out starts with the full entry, followed by its reason, in the order of the
    // list.
    EXPECT_EQ(written.left,
              (std::vector<std::string>{
                  entries[2] + " - a WAV file, which the loader does not take",
                  entries[3] + " - the loader cannot read a font path with a blank, \":\" or \"#\"",
                  entries[4] + " - the font was not found"}));
}

// Every font a shipped file names stands for TimGM6mb here (the fonts it names are not installed):
// the reference search answers with it.
class ShippedBnkFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked in SetUp() because a skip there keeps the test body from running on a machine
        // without these files.
        if (!fs::is_regular_file(fs::path(kShippedFolder) / "test.bnk"))
            GTEST_SKIP() << "awesfx's bank files are not installed";
    }
    // Sets neither search folders nor a preset reader. Without preset names from the font, an
    // entry is named by its line's words or its number.
    Import Read(const fs::path& file) {
        ImportSources sources;
        sources.finder = &standIn;
        return ReadBankFile(file, sources);
    }
    // Gives the same path for any question, without looking whether such a file exists. That is
    // enough for importing; exporting needs a real file there.
    struct StandIn : SbkFileFinder {
        std::string FindSbkFile(const std::string&) override { return "C:\\SF2\\TIMGM6MB.SF2"; }
    } standIn;
    TempHome home;
};

TEST_F(ShippedBnkFiles, TestBnkGivesItsThreeWholePresetsAndTellsEveryOtherLine) {
    const Import read = Read(fs::path(kShippedFolder) / "test.bnk");
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.entries, (std::vector<std::string>{"000:000 - C:\\SF2\\TIMGM6MB.SF2/DummyPiano [010]",
                                                      "001:000 - C:\\SF2\\TIMGM6MB.SF2/Piano2 [000]",
                                                      "002:000 - C:\\SF2\\TIMGM6MB.SF2/Piano3 [000]"}));
    // Looks for a notice by its file and the start of its line, and asks only that some reason is
    // given; the exact wording is tested with the smaller files above.
    auto told = [&](const std::string& file, const std::string& start) {
        return std::any_of(read.notices.begin(), read.notices.end(), [&](const Notice& n) {
            return n.file == file && n.text.starts_with(start) && !n.reason.empty();
        });
    };
    EXPECT_TRUE(told("test.bnk", "0/128:0/128:2mbgmgs Standard"));
    EXPECT_TRUE(told("test.bnk", "0/128/35:8/128/35:chaos4m"));
    EXPECT_TRUE(told("test.bnk", "default synthgs"));
    // An empty start matches any line, so this asks only for at least one notice from the included
    // file.
    EXPECT_TRUE(told("xgsfx.bnk", "")) << "the included file's lines are read and told";
}

TEST_F(ShippedBnkFiles, PresetsOfOtherBanksOfTheFontBecomeEntriesOfTheirSource) {
    const Import read = Read(fs::path(kShippedFolder) / "emu8m.bnk");
    ASSERT_TRUE(read.read);
    // Checks only that these two are among the entries. In the first, "[009:125]" is bank 9,
    // program 125 of the font, going to the slot with the same numbers, written "125:009".
    for (const char* entry : {"125:009 - C:\\SF2\\TIMGM6MB.SF2/Burst Noise [009:125]",
                              "004:008 - C:\\SF2\\TIMGM6MB.SF2/Detuned Rhodes [008:004]"})
        EXPECT_NE(std::find(read.entries.begin(), read.entries.end(), entry), read.entries.end()) << entry;
    EXPECT_TRUE(std::any_of(read.notices.begin(), read.notices.end(), [](const Notice& n) {
        return n.file == "emu8m.bnk" && n.text.starts_with("56/128/49:120/1");
    })) << "a drum key mapped as a preset is told";
}

TEST_F(ShippedBnkFiles, EveryShippedFileIsReadExportedAndReadBackToTheSameEntries) {
    // Counts the files tried, so that a folder without any .bnk file fails at the end instead of
    // passing with nothing tested.
    int files = 0;
    for (const auto& item : fs::directory_iterator(kShippedFolder)) {
        if (item.path().extension() != ".bnk")
            continue;
        ++files;
        const std::string name = item.path().filename().string();
        const Import first = Read(item.path());
        ASSERT_TRUE(first.read) << name;
        for (const Notice& notice : first.notices)
            EXPECT_FALSE(notice.reason.empty()) << name << " " << notice.line;
        // A file that gives neither entries nor notices would mean its lines vanished silently.
        EXPECT_FALSE(first.entries.empty() && first.notices.empty())
            << name << ": a line of it is told or taken";

        // The stand-in font is a real file here, so the export can name it to the loader.
        home.Write("SF2/TIMGM6MB.SF2", "font");
        // The second argument only appears in the heading comment of the exported text; no file of
        // that name is needed.
        const Export written = BankFileText(first.entries, "C:\\" + name);
        EXPECT_TRUE(written.left.empty()) << name;
        home.Write("OUT/" + name, written.text);
        const Import again = Read(home.root() / "OUT" / name);
        // The two heading lines of the export are comments and must not come back as notices, and
        // no slot may appear twice.
        EXPECT_TRUE(again.notices.empty()) << name;
        std::vector<std::string> expected;
        // Builds the expected text by exchanging the font's path alone. The first 10 characters
        // are the slot and separator, such as "000:000 - "; the old path is skipped by its own
        // length, and the name and source number after it must survive the round trip unchanged.
        for (const std::string& entry : first.entries)
            expected.push_back(entry.substr(0, 10) + "C:\\SF2\\TIMGM6MB.SF2" +
                               entry.substr(10 + BankEntry(entry).file().size()));
        EXPECT_EQ(again.entries, expected) << name;
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace kestravo::bnk
