/*
 * Pins down the rules of the INI profile functions by placing small files in a temporary home,
 * calling the functions, and comparing the values read or the exact bytes left on disk. Three ways
 * of reading are held against one another: the plain profile calls, a document read whole, and a
 * reader that stays with the file it started with. Byte checks go through the fixture's ReadFile,
 * which bypasses the profile layer and so shows what was really written. Writes take effect at
 * once unless a batch holds them, and reads in this process must see them in both cases.
 */
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/profile_document.h"
#include "platform/text_helpers.h"
#include "tests/platform/temp_environment.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using platform::GetPrivateProfileInt;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

namespace {

// Builds the string from the returned count, not from the terminator, so a wrong count shows up in
// the comparison. Values longer than 511 characters come back cut, because one of the 512 bytes
// goes to the terminator.
std::string Read(const char* section, const char* key, const char* def, const std::string& file) {
    char buffer[512];
    const uint32_t copied = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file.c_str());
    return std::string(buffer, copied);
}

// Zero-separated name lists as a vector.
std::vector<std::string> ReadList(const char* section, const std::string& file) {
    char buffer[512];
    // A null key asks for the key names of the section; with a null section as well, the call
    // lists the section names.
    const uint32_t length =
        GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, file.c_str());
    std::vector<std::string> names;
    // Each step skips the name just added and its zero: after "KeepMidi" the next name starts at 0
    // + 8 + 1 = 9. The step runs after the body, so names.back() has an element to look at even in
    // the first round.
    for (uint32_t at = 0; at < length; at += static_cast<uint32_t>(names.back().size()) + 1) {
        names.emplace_back(buffer + at);
    }
    return names;
}

std::string WithLineEnds(const std::string& lines, const std::string& end) {
    std::string text;
    for (char c : lines) {
        // Expects bare "\n" in the input; an existing "\r\n" would become "\r\r\n" when the end is
        // "\r\n".
        text += c == '\n' ? end : std::string(1, c);
    }
    return text;
}

// The duplicates carry different values so that a test can tell which one was used: KeepMidi is -1
// first and 0 second, and OnTop is 0 in [Options] but a text in [options]. The sample uses bare
// "\n" because WithLineEnds puts in the line end under test.
const std::string kSample = "; settings of the tests\n"
                            "orphan=before any section\n"
                            "[Options]\n"
                            "KeepMidi= -1\n"
                            "OnTop = 0\n"
                            "keepmidi=0\n"
                            "Title =   Kestravo 2.49   \n"
                            "Formula=a=b;c\n"
                            "; Commented=yes\n"
                            "a line without an equals sign\n"
                            "Empty=\n"
                            "[  Spaced Section  ]\n"
                            "Key=spaced\n"
                            "[options]\n"
                            "OnTop=from the duplicate section\n"
                            "Later=only in the duplicate section\n";

// One lookup and its answer. def may be null, which must act like an empty default.
struct ReadCase {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
};

// The parameter is the line end given to the sample, so the whole table runs once for "\n" and
// once for "\r\n".
class ProfileRead : public TempEnvironment, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProfileRead, FollowsTheClassicRules) {
    const std::string file = WriteFile("SETTINGS.INI", WithLineEnds(kSample, GetParam())).string();
    const ReadCase cases[] = {
        {"Options", "OnTop", "x", "0"},             // value trimmed
        {"OPTIONS", "ONTOP", "x", "0"},             // section and key without case
        {"options", "KeepMidi", "x", "-1"},         // first duplicate key wins
        {"Options", "Title", "x", "Kestravo 2.49"}, // blanks around the value removed
        {"Options", "Formula", "x", "a=b;c"},       // "=" and ";" belong to the value
        {"Options", "Empty", "x", ""},              // present but empty: not the default
        {"Options", "; Commented", "x", "x"},       // comments are no keys
        {"Options", "a line without an equals sign", "x", "x"},
        {"Options", "Later", "x", "x"},                 // the duplicate section is never read
        {"Spaced Section", "key", "x", "spaced"},       // blanks in brackets ignored
        {"Options", "Missing", "default  ", "default"}, // the default loses trailing blanks
        {"Missing", "OnTop", nullptr, ""},              // no default: empty
        {"", "orphan", "x", "x"},                       // keys before the first section are unseen
    };
    // A file read whole at once (a virtual bank) answers exactly as the profile functions.
    const auto whole = platform::ProfileDocument::Read(file.c_str());
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.section, c.key, c.def, file), c.expected) << c.section << " / " << c.key;
        EXPECT_EQ(whole.ReadText(c.section, c.key, c.def), c.expected)
            << "whole: " << c.section << " / " << c.key;
    }
    // Names are listed once, in file order and in the spelling of their first appearance, so
    // [options] adds no second entry and the blanks inside the brackets are gone.
    EXPECT_THAT(ReadList(nullptr, file), ::testing::ElementsAre("Options", "Spaced Section"));
    // The second keepmidi is folded into the first, the comment and the line without "=" give no
    // name, and Later is absent because it stands only in the duplicate section. Empty is listed,
    // since a key with no value still exists.
    EXPECT_THAT(ReadList("OPTIONS", file),
                ::testing::ElementsAre("KeepMidi", "OnTop", "Title", "Formula", "Empty"));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ProfileRead, ::testing::Values("\n", "\r\n"));

class Profile : public TempEnvironment {};

// A value that starts with no number reads as 0, while an empty value or a missing key gives the
// default: "Text=abc" yields 0, but "Blank=" yields 5. Numbers outside 32 bits stop at the nearest
// limit instead of wrapping, so 99999999999 reads as INT32_MAX.
TEST_F(Profile, IntegerReadsTheLeadingDecimalNumber) {
    const std::string file = WriteFile("NUMBERS.INI", "[N]\n"
                                                      "Clear= 0\n"
                                                      "Set=-1\n"
                                                      "Plus=+7\n"
                                                      "Trailing=42 KB\n"
                                                      "Text=abc\n"
                                                      "Blank=\n"
                                                      "Huge=99999999999\n"
                                                      "Tiny=-99999999999\n")
                                 .string();
    const struct {
        const char* key;
        int32_t expected;
    } cases[] = {{"Clear", 0}, {"Set", -1},    {"Plus", 7},         {"Trailing", 42},   {"Text", 0},
                 {"Blank", 5}, {"Missing", 5}, {"Huge", INT32_MAX}, {"Tiny", INT32_MIN}};
    // Parsed once before the loop; each key is then asked of this document and of the profile
    // function, and both must agree.
    const auto whole = platform::ProfileDocument::Read(file.c_str());
    for (const auto& c : cases) {
        // The section is asked for as "n" although the file says [N], so the case rule is covered
        // for integers too. The default of 5 differs from the other expected numbers, which makes
        // a fallback recognizable.
        EXPECT_EQ(GetPrivateProfileInt("n", c.key, 5, file.c_str()), c.expected) << c.key;
        EXPECT_EQ(whole.ReadInt("n", c.key, 5), c.expected) << "whole: " << c.key;
    }
    // A file that does not exist behaves like a missing key: both ways of reading give the default
    // and report no error.
    EXPECT_EQ(GetPrivateProfileInt("N", "Set", 5, (home / "NOFILE.INI").c_str()), 5);
    EXPECT_EQ(platform::ProfileDocument::Read((home / "NOFILE.INI").c_str()).ReadInt("N", "Set", 5), 5);
}

TEST_F(Profile, MissingFileGivesTheDefaultAndAnEmptyList) {
    const std::string file = (home / "NOFILE.INI").string();
    EXPECT_EQ(Read("S", "K", "fallback", file), "fallback");
    // Filled with x so that the zero checked below must have been written by the call.
    char list[8] = {'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, file.c_str()), 0u);
    EXPECT_EQ(list[0], '\0');
    // Looking up a key must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Profile, ShortBuffersAreCutAndStayTerminated) {
    const std::string file = WriteFile("CUT.INI", "[Alpha]\nName=Grand Piano\n[Beta]\n[Gamma]\n").string();
    // Five bytes leave room for four characters and the terminator, so "Grand Piano" comes back as
    // "Gran" with a count of 4.
    char value[5];
    EXPECT_EQ(GetPrivateProfileString("Alpha", "Name", "", value, sizeof value, file.c_str()), 4u);
    EXPECT_STREQ(value, "Gran");

    char list[9]; // "Alpha\0Beta\0Gamma\0\0" does not fit
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, file.c_str()), 7u);
    // A cut list still ends in two zeros, so a caller walking it finds the end. Of the nine bytes,
    // "Alpha", its zero and "B" take 5 + 1 + 1 = 7, which is the returned count, and the last two
    // are the zeros. The explicit length of 9 is needed because the text itself contains zeros.
    EXPECT_EQ(std::string(list, 9), std::string("Alpha\0B\0\0", 9));
    // With a size of 0 there is no room even for a terminator, so the count must be 0.
    EXPECT_EQ(GetPrivateProfileString("Alpha", "Name", "", value, 0, file.c_str()), 0u);

    // A file read whole answers as the profile text reader: 511 characters, up to a zero byte.
    const std::string cut = WriteFile("LONG.INI", "[S]\nLong=" + std::string(600, 'v') + "\nZero=ab" +
                                                      std::string(1, '\0') + "cd\n")
                                .string();
    const auto whole = platform::ProfileDocument::Read(cut.c_str());
    EXPECT_EQ(whole.ReadText("S", "Long", ""), platform::ReadProfileText("S", "Long", "", cut.c_str()));
    EXPECT_EQ(whole.ReadText("S", "Long", ""), std::string(511, 'v'));
    EXPECT_EQ(whole.ReadText("S", "Zero", ""), "ab");
    EXPECT_EQ(whole.ReadText("S", "Zero", ""), platform::ReadProfileText("S", "Zero", "", cut.c_str()));
}

// A changed value keeps its line's place and the key's spelling. A new key goes after the last
// line of its section that is not blank, so Editor lands above the empty line before [Recent]. New
// sections go to the end, each set off by an empty line, and Second joins First under [New]
// although [Newer] was added in between.
TEST_F(Profile, WritesKeepExistingLinesAndAppendNewOnesInOrder) {
    const fs::path file = WriteFile("EDIT.INI", "; kept as it is\n"
                                                "[Options]\n"
                                                "KeepMidi=0\n"
                                                "garbage line\n"
                                                "OnTop=0\n"
                                                "\n"
                                                "[Recent]\n"
                                                "File1=C:\\A.AWB\n"
                                                "File2=C:\\B.AWB\n"
                                                "[Gone]\n"
                                                "X=1\n");
    const char* name = file.c_str();
    EXPECT_TRUE(WritePrivateProfileString("OPTIONS", "keepmidi", "-1", name)); // keeps "KeepMidi"
    EXPECT_TRUE(WritePrivateProfileString("Options", "Editor", "C:\\SBK.EXE a=b;c", name));
    // A null key removes the whole section, its header line included.
    EXPECT_TRUE(WritePrivateProfileString("GONE", nullptr, nullptr, name));
    EXPECT_TRUE(WritePrivateProfileString("New", "First", "1", name));
    EXPECT_TRUE(WritePrivateProfileString("Newer", "Only", "2", name));
    EXPECT_TRUE(WritePrivateProfileString("New", "Second", "3", name));
    // A null value with a key removes that line alone; File2 stays in the section.
    EXPECT_TRUE(WritePrivateProfileString("recent", "FILE1", nullptr, name));
    // Deleting a key that is not there counts as success, so callers need not check for it first.
    EXPECT_TRUE(WritePrivateProfileString("Recent", "NotThere", nullptr, name));

    // The file came in with bare "\n" and leaves with "\r\n" on all its lines, the untouched ones
    // included.
    EXPECT_EQ(ReadFile(file), "; kept as it is\r\n"
                              "[Options]\r\n"
                              "KeepMidi=-1\r\n"
                              "garbage line\r\n"
                              "OnTop=0\r\n"
                              "Editor=C:\\SBK.EXE a=b;c\r\n"
                              "\r\n"
                              "[Recent]\r\n"
                              "File2=C:\\B.AWB\r\n"
                              "\r\n"
                              "[New]\r\n"
                              "First=1\r\n"
                              "Second=3\r\n"
                              "\r\n"
                              "[Newer]\r\n"
                              "Only=2\r\n");
    EXPECT_EQ(Read("Options", "Editor", "", file.string()), "C:\\SBK.EXE a=b;c");

    // A section named after a path that holds brackets, as a wave entry's parameter set is.
    const char* bracketed = "000 001 C:\\TAKES [2]\\KICK.WAV";
    EXPECT_TRUE(WritePrivateProfileString(bracketed, "RootKey", "60", name));
    // Forgetting the cached copy makes the next read parse the header from disk, where a "]"
    // occurs inside the name before the one that closes it.
    platform::ForgetCachedProfiles();
    EXPECT_EQ(Read(bracketed, "RootKey", "", file.string()), "60");
}

// If only the first K went, the second would take its place and the read would give "2" instead of
// "none".
TEST_F(Profile, DeletingAKeyRemovesEveryDuplicate) {
    const fs::path file = WriteFile("DUP.INI", "[S]\nK=1\nk=2\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "K", nullptr, file.c_str()));
    EXPECT_EQ(Read("S", "K", "none", file.string()), "none");
}

// A line break inside a value would become a line of its own in the file, so this value would add
// an [Injected] section. A break in the section name and a key made of blanks are refused as well.
// The bare "\n" ends in the final comparison show that the file was not rewritten, since a write
// would have turned them into "\r\n".
TEST_F(Profile, RefusesLineBreaksAndLeavesTheFileAlone) {
    const fs::path file = WriteFile("SAFE.INI", "[S]\nK=1\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "2\r\n[Injected]\r\nX=1", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S\n", "K", "2", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("S", "  ", "2", file.c_str()));
    EXPECT_EQ(ReadFile(file), "[S]\nK=1\n");
}

TEST_F(Profile, CreatesNewFilesButNotFolders) {
    const fs::path created = home / "NEW.INI";
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", created.c_str()));
    // The first section of a new file has no empty line before it; that line only separates a
    // section from earlier text.
    EXPECT_EQ(ReadFile(created), "[S]\r\nK=v\r\n");
    // The missing parent folder is not created, so the write reports failure.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", (home / "NoSuchFolder" / "X.INI").c_str()));
}

// A directory under the requested name cannot be read as a profile, so the write must fail and
// leave the directory where it is.
TEST_F(Profile, NeverReplacesWhatItCannotRead) {
    const fs::path folder = MakeFolder("FOLDER.INI");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", folder.c_str()));
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(Profile, ReplacesTheFileWholeKeepingItsPermissions) {
    const fs::path file = WriteFile("KEEP.INI", "[S]\nK=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The inode number tells a file that was renamed into place from one that was overwritten: the
    // path stays the same, but the number changes.
    const auto inode = [&] {
        struct stat info {};
        stat(file.c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", file.c_str()));
    EXPECT_NE(inode(), before); // a new file took the old one's place
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Counts the entries directly in home. The fixture made the two folders, so a fourth entry
    // could only be something the write left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()),
              3) // KEEP.INI, WINDOWS, KESTRAVO
        << "a temporary file was left behind";
}

TEST_F(Profile, SeesChangesMadeByOthers) {
    const fs::path file = WriteFile("SHARED.INI", "[S]\nK=1\n");
    EXPECT_EQ(Read("S", "K", "", file.string()), "1");
    WriteFile("SHARED.INI", "[S]\nK=2\n"); // same size, written in place
    // Leaves the access time alone and sets the modification time to one second after the epoch,
    // far from the time the first read saw.
    struct timespec later[2] = {{0, UTIME_OMIT}, {1, 0}};
    utimensat(AT_FDCWD, file.c_str(), later, 0); // a different time even on coarse clocks
    EXPECT_EQ(Read("S", "K", "", file.string()), "2");
    // Once the file is gone, the values parsed earlier must not be served; the default is the
    // right answer.
    fs::remove(file);
    EXPECT_EQ(Read("S", "K", "gone", file.string()), "gone");
}

// Two writes within one tick of a coarse file clock leave size and time as they were: the
// second must still be seen. A time not older than the read stands for that tick.
TEST_F(Profile, SeesASameSizeChangeThatKeptTheFileTime) {
    const fs::path file = WriteFile("TICK.INI", "[S]\nK=1\n");
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The modification time lies a second ahead, so it is not older than the read that follows.
    // The "| 1" makes the nanoseconds odd, hence never zero, and cannot leave the valid range,
    // because the largest value, 999999999, is odd already.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec + 1, now.tv_nsec | 1}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Read("S", "K", "", file.string()), "1");
    WriteFile("TICK.INI", "[S]\nK=2\n"); // in place: same file, same size
    // Puts the same time back after the rewrite, so file, size and modification time match the
    // first read and cannot reveal the change from 1 to 2.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Read("S", "K", "", file.string()), "2");
}

// Batches nest. The end of the inner one writes nothing while the outer one is open, so the disk
// still shows the old bytes although both writes succeeded and can be read back.
TEST_F(Profile, BatchHoldsWritesUntilTheLastBatchEnds) {
    const fs::path file = WriteFile("BANK.AWB", "[Bank]\nEntry0=old\n");
    {
        platform::ProfileBatch outer;
        {
            platform::ProfileBatch inner;
            EXPECT_TRUE(WritePrivateProfileString("Bank", "Entry0", "new", file.c_str()));
            EXPECT_TRUE(WritePrivateProfileString("Bank", "Entry1", "second", file.c_str()));
        }
        EXPECT_EQ(Read("Bank", "Entry1", "", file.string()), "second"); // reads see held writes
        EXPECT_EQ(ReadFile(file), "[Bank]\nEntry0=old\n");
    }
    // The outer batch has ended, and both held writes appear in the file together.
    EXPECT_EQ(ReadFile(file), "[Bank]\r\nEntry0=new\r\nEntry1=second\r\n");

    platform::ProfileBatch batch;
    EXPECT_TRUE(WritePrivateProfileString("Bank", "Entry2", "third", file.c_str()));
    // Four nulls write out what is held while the batch stays open, so the bytes can be compared
    // before the scope ends.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr)); // writes now
    EXPECT_EQ(ReadFile(file), "[Bank]\r\nEntry0=new\r\nEntry1=second\r\nEntry2=third\r\n");
}

TEST_F(Profile, ABatchOverMoreFilesThanTheCacheHoldsKeepsThemAll) {
    constexpr int kFiles = 40; // more than the parsed files kept at once
    const auto name = [this](int i) { return (home / ("F" + std::to_string(i) + ".INI")).string(); };
    {
        platform::ProfileBatch batch;
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_TRUE(WritePrivateProfileString("S", "K", std::to_string(i).c_str(), name(i).c_str()));
        }
        // File 0 was written first and 39 others followed, so it is a likely one to be pushed out
        // of the cache. Its held value must still be readable, as it is not on disk yet.
        EXPECT_EQ(Read("S", "K", "", name(0)), "0");
    }
    // The batch has ended here, so each of the 40 files must exist with its own number; a held
    // write lost along the way would leave an empty string.
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(ReadFile(name(i)), "[S]\r\nK=" + std::to_string(i) + "\r\n");
    }
}

// A name without a folder refers to the directory set through WINDIR, and its case does not
// matter: "SBWIN.INI" finds sbwin.ini. WriteProfileString takes no file name and writes WIN.INI in
// that same directory, creating it here.
TEST_F(Profile, BareNamesLiveInTheWindowsDirectory) {
    WriteFile("WINDOWS/sbwin.ini", "[AWE32]\nGM=C:\\SB\\GM.SBK\n");
    EXPECT_EQ(Read("AWE32", "GM", "", "SBWIN.INI"), "C:\\SB\\GM.SBK");
    EXPECT_TRUE(platform::WriteProfileString("Kestravo", "Run", "1"));
    EXPECT_EQ(ReadFile(windows / "WIN.INI"), "[Kestravo]\r\nRun=1\r\n");
    EXPECT_EQ(Read("KESTRAVO", "RUN", "", "win.ini"), "1");
}

// C: stands for the home folder, and each part of the path is matched without case, so
// C:\BANKS\MYBANK.AWB means Banks/MyBank.awb. The write must edit that file; creating a second one
// in the caller's spelling would leave Entry1 out of the bytes compared.
TEST_F(Profile, DosPathsAreResolvedWithoutCase) {
    WriteFile("Banks/MyBank.awb", "[Bank]\nEntry0=x\n");
    EXPECT_EQ(Read("Bank", "Entry0", "", "C:\\BANKS\\MYBANK.AWB"), "x");
    EXPECT_TRUE(WritePrivateProfileString("Bank", "Entry1", "y", "c:\\banks\\mybank.awb"));
    EXPECT_EQ(ReadFile(home / "Banks/MyBank.awb"), "[Bank]\r\nEntry0=x\r\nEntry1=y\r\n");
}

TEST_F(Profile, AReaderResolvesItsFileOnceForAllItsKeys) {
    WriteFile("KESTRAVO/KESTRAVO.INI", "[Window]\nLeft=120\n[Settings]\nDefaultPath=C:\\SBK\n");
    const platform::ProfileReader reader("C:\\KESTRAVO\\KESTRAVO.INI");
    EXPECT_EQ(reader.Int("Window", "Left", -1), 120);
    EXPECT_EQ(reader.Int("Window", "Top", -1), -1);
    EXPECT_EQ(reader.Text("settings", "defaultpath", "C:\\"), "C:\\SBK");
    // The reader trims trailing blanks from the default just as the plain call does.
    EXPECT_EQ(reader.Text("Settings", "Missing", "dflt  "), "dflt");
    // C: now stands for another folder: the reading goes on in the file it started with.
    const fs::path other = root / "other";
    fs::create_directories(other / "KESTRAVO");
    std::ofstream(other / "KESTRAVO/KESTRAVO.INI") << "[Window]\nLeft=5\n";
    // Moving HOME moves C: as well. The reader keeps to the old file and still gives 120, while
    // the plain call resolves the path again and finds 5.
    SetEnvironment("HOME", other.string());
    EXPECT_EQ(reader.Int("Window", "Left", -1), 120);
    EXPECT_EQ(GetPrivateProfileInt("Window", "Left", -1, "C:\\KESTRAVO\\KESTRAVO.INI"), 5);
}

// A reader of many keys looks at the file on disk at its first read only; what another program
// changes meanwhile reaches the next reader, what this process writes reaches the reader at once.
TEST_F(Profile, AReaderLooksAtTheFileOnceAndTheNextReaderSeesWhatChanged) {
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> make;
        std::string reader; // what the reader reads after the change
        std::string next;   // what a reader made after the change reads
    };
    // Writes a neighbouring file and renames it over the old one, so the path leads to a new file
    // in one step and no half-written state can be read.
    const auto rewrite = [](const fs::path& file, const std::string& text) {
        const fs::path temporary = file.string() + ".new";
        std::ofstream(temporary, std::ios::binary) << text;
        fs::rename(temporary, file); // as another program's profile layer replaces a file
    };
    const Case cases[] = {
        {"another program rewrites the file", [&](const fs::path& f) { rewrite(f, "[S]\nK=other\n"); }, "mine",
         "other"},
        {"another program deletes the file", [](const fs::path& f) { fs::remove(f); }, "mine", "gone"},
        {"this process writes the key",
         [](const fs::path& f) { ASSERT_TRUE(WritePrivateProfileString("S", "K", "written", f.c_str())); },
         "written", "written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Set up anew for each row, because the row before may have replaced or deleted the file.
        const fs::path file = WriteFile("READ.INI", "[S]\nK=mine\n");
        const platform::ProfileReader reader(file.c_str());
        // This read is needed before the change: it is the reader's one look at the disk. Without
        // it the reader would look only afterwards and find the changed file.
        ASSERT_EQ(reader.Text("S", "K", "gone"), "mine");
        c.make(file);
        EXPECT_EQ(reader.Text("S", "K", "gone"), c.reader);
        EXPECT_EQ(platform::ProfileReader(file.c_str()).Text("S", "K", "gone"), c.next);
        // The plain call must agree with the fresh reader, so the older view belongs to the first
        // reader alone.
        EXPECT_EQ(Read("S", "K", "gone", file.string()), c.next);
    }
}

// The host file a DOS name stands for is remembered for a moment; what this process writes or
// deletes must still be seen by its very next read.
TEST_F(Profile, OwnWritesAndDeletesChangeWhatANameMeansAtOnce) {
    WriteFile("First/X.INI", "[S]\nK=first\n");
    WriteFile("Second/X.INI", "[S]\nK=second\n");
    // The [Drives] section of DRIVES.INI says which host folder a drive letter stands for.
    // Changing D from First to Second must redirect D:\X.INI at the next read, even though that
    // name was resolved just before.
    ASSERT_TRUE(WritePrivateProfileString("Drives", "D", (home / "First").c_str(), "DRIVES.INI"));
    EXPECT_EQ(Read("S", "K", "", "D:\\X.INI"), "first");
    ASSERT_TRUE(WritePrivateProfileString("Drives", "D", (home / "Second").c_str(), "DRIVES.INI"));
    EXPECT_EQ(Read("S", "K", "", "D:\\X.INI"), "second");

    WriteFile("Banks/Old.awb", "[S]\nK=old\n");
    EXPECT_EQ(Read("S", "K", "", "C:\\BANKS\\OLD.AWB"), "old");
    ASSERT_TRUE(platform::DeleteFile("C:\\BANKS\\OLD.AWB"));
    // The delete removed Old.awb, so this write creates a file, and in a different spelling. The
    // capital-letter name used earlier must now lead to the new file, not to the one remembered
    // from before the delete.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "new", "C:\\Banks\\old.awb"));
    EXPECT_EQ(Read("S", "K", "", "C:\\BANKS\\OLD.AWB"), "new");
}

TEST_F(Profile, WritersInManyThreadsLoseNothing) {
    const std::string file = (home / "THREADS.INI").string();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop goes on changing it while the threads run; file may be a
        // reference because it outlives the joins below.
        threads.emplace_back([t, &file] {
            for (int i = 0; i < 25; ++i) {
                const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
                WritePrivateProfileString("S", key.c_str(), key.c_str(), file.c_str());
                // The reads mixed in with the writes make the threads contend for the same parsed
                // file. Their results are not checked here; the verdict comes after the joins.
                Read("S", key.c_str(), "", file);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Makes the check read the file again, so that all 4 * 25 = 100 keys must have reached the
    // disk and not just memory.
    platform::ForgetCachedProfiles();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(Read("S", key.c_str(), "", file), key);
        }
    }
}

// No writer can store a value past a zero byte, so none is read past one either.
TEST_F(Profile, AValueEndsAtItsFirstZeroByte) {
    // The blank after the second "\0" is needed: "\034" would be one octal escape for byte 28
    // instead of a zero byte followed by "34".
    const char text[] = "[S]\nK=ab\0cd\nN=12\0 34\n";
    // The explicit length keeps the zeros inside the text and drops only the literal's own
    // terminator; from a plain pointer the string would end after "K=ab".
    const fs::path file = WriteFile("ZERO.INI", std::string(text, sizeof text - 1));
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, sizeof buffer, file.c_str()), 2u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(GetPrivateProfileInt("S", "N", 0, file.c_str()), 12);
}

// A document composed in memory holds what the same writes through the profile functions leave in a
// new file, byte for byte, and refuses what they refuse.
TEST_F(Profile, ADocumentHoldsWhatTheSameWritesLeaveInANewFile) {
    // The fields are std::string rather than const char* so that the last row can carry zero bytes
    // inside its texts.
    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };
    const Write writes[] = {
        {"AWE", "Bank", "2"},
        {"AWE", "ChorusFX", ""},                       // empty value
        {"Instrument-List", "Instrument1", " a=b;c "}, // blanks and "=" kept as written
        {"000:001 C:\\TAKES [2]\\KICK.WAV", "RootKey", "60"},
        {"awe", "BANK", "3"},                            // again, other case: its first place and name
        {"  AWE  ", "Reverb", "4"},                      // blanks around a section name
        {"000:001 c:\\takes [2]\\kick.wav", "Pan", "1"}, // the bracketed section, without case
        {"AWE", "Evil", "1\r\n[Injected]"},              // refused: line breaks
        {"AWE\n", "K", "1"},
        {"AWE", " ", "1"},                                           // refused: blank key
        {"Zero", std::string("K\0ey", 4), std::string("ab\0cd", 5)}, // texts end at a zero byte
    };
    const fs::path file = WriteFile("NEW.INI", "");
    platform::ProfileDocument document;
    for (const Write& w : writes) {
        // c_str() makes this call stop at the first zero, so "K\0ey" arrives as "K" and "ab\0cd"
        // as "ab". The document below gets the full strings and must cut them itself to match.
        const bool written =
            WritePrivateProfileString(w.section.c_str(), w.key.c_str(), w.value.c_str(), file.c_str());
        // The two results are compared row by row, so a write refused by one side and accepted by
        // the other is reported with its section and key.
        EXPECT_EQ(document.Write(w.section, w.key, w.value), written) << w.section << " / " << w.key;
    }
    // One comparison of bytes covers order, spelling, empty lines and line ends at once.
    EXPECT_EQ(document.Text(), ReadFile(file));
    EXPECT_EQ(platform::ProfileDocument().Text(), "");
}

TEST_F(Profile, SurvivesGarbageAndWritesItBackUnchanged) {
    std::string binary;
    // Puts in each byte value once. Byte 10 splits the run into two lines, while byte 13 stands
    // alone in the middle of a line and must survive as it is.
    for (int byte = 0; byte < 256; ++byte) {
        binary.push_back(static_cast<char>(byte));
    }
    const std::string longLine(10 * 1024 * 1024, 'x');
    const std::string garbage =
        "[Unclosed\n" + binary + "\n" + longLine + "\n=no key\n[S]\nLong=" + longLine + "\nK=1\n[\n";
    const fs::path file = WriteFile("GARBAGE.INI", garbage);
    EXPECT_EQ(Read("S", "K", "", file.string()), "1");
    EXPECT_EQ(Read("S", "Long", "", file.string()), std::string(511, 'x'));
    // The value is present but starts with no digit, so the answer is 0 and not the default of 3.
    EXPECT_EQ(GetPrivateProfileInt("S", "Long", 3, file.c_str()), 0);
    // The names are not checked; the call only has to cope with this input and return.
    ReadList(nullptr, file.string());

    EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", file.c_str()));
    std::string expected = garbage;
    // Searching with both line breaks pins the match to the whole line K=1. Old and new text are
    // both five characters long, so nothing else in the expected bytes moves.
    expected.replace(expected.find("\nK=1\n"), 5, "\nK=2\n");
    // Apart from K, only the line ends may differ: each "\n" becomes "\r\n", including the one
    // that came from byte 10.
    EXPECT_EQ(ReadFile(file), WithLineEnds(expected, "\r\n"));
}

} // namespace
