#include "platform/paths.h"
#include "tests/platform/temp_environment.h"

#include <algorithm>
#include <climits>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

class Paths : public TempEnvironment {
protected:
    void SetUp() override {
        TempEnvironment::SetUp();
        WriteFile("Sounds/Piano.sbk", "piano");
        WriteFile("Sounds/Strings.SBK", "strings");
        WriteFile("Sounds/bank.awb", "bank");
        WriteFile("Sounds/readme", "text");
        WriteFile("Sounds/.hidden.sbk", "hidden");
        MakeFolder("Sounds/Drums");
        MakeFolder("Sounds/ambient");
        MakeFolder("Sounds/.cache");
        // One name three times in different case: byte order decides.
        WriteFile("Twice/piano.sbk", "lower");
        WriteFile("Twice/Piano.sbk", "mixed");
        WriteFile("Twice/PIANO.SBK", "upper");
        WriteFile("../outside.txt", "beside the home folder");
    }
};

TEST_F(Paths, ResolvesEachComponentExactlyThenWithoutCase) {
    const struct {
        const char* dos;
        const char* expected; // below home; nullptr: not found
    } cases[] = {
        {"C:\\SOUNDS\\PIANO.SBK", "Sounds/Piano.sbk"},
        {"c:/sounds/piano.sbk", "Sounds/Piano.sbk"},
        {"C:\\Sounds\\\\.\\Piano.sbk", "Sounds/Piano.sbk"},
        {"C:\\SOUNDS\\DRUMS", "Sounds/Drums"},
        {"C:\\Sounds\\Drums\\..\\..\\Sounds\\BANK.AWB", "Sounds/bank.awb"},
        {"C:\\..\\..\\SOUNDS\\PIANO.SBK", "Sounds/Piano.sbk"}, // ".." stops at the drive root
        {"C:\\..\\OUTSIDE.TXT", nullptr},                      // never above the drive's folder
        {"C:\\TWICE\\piano.sbk", "Twice/piano.sbk"},           // an exact name wins
        {"C:\\TWICE\\Piano.sbk", "Twice/Piano.sbk"},
        {"C:\\TWICE\\piaNO.sbk", "Twice/PIANO.SBK"}, // else the first in byte order
        {"C:\\Twice\\NOPE.SBK", nullptr},
        {"C:\\NOPE\\PIANO.SBK", nullptr},
        {"C:\\SOUNDS\\PIANO.SBK\\MORE", nullptr},
        {"C:", ""},
        {"SOUNDS\\PIANO.SBK", nullptr}, // relative to C:\KESTRAVO
        {"Q:\\SOUNDS", nullptr},        // no such drive
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto resolved = platform::ResolveDosPath(c.dos);
        if (c.expected == nullptr) {
            EXPECT_FALSE(resolved) << c.dos << " -> " << resolved.value_or("");
        } else {
            EXPECT_EQ(resolved, *c.expected ? home / c.expected : home) << c.dos;
        }
    }
    EXPECT_EQ(platform::ResolveDosPath((home / "Sounds/Piano.sbk").string()), home / "Sounds/Piano.sbk");
    EXPECT_FALSE(platform::ResolveDosPath((home / "SOUNDS/PIANO.SBK").string()))
        << "host paths keep their case";
    EXPECT_FALSE(platform::ResolveDosPath(std::string("C:\\SOUNDS\0\\x", 13)));
}

TEST_F(Paths, RelativePathsStartInTheApplicationDirectory) {
    WriteFile("KESTRAVO/KESTRAVO.INI", "");
    EXPECT_EQ(platform::ResolveDosPath("kestravo.ini"), app / "KESTRAVO.INI");
    EXPECT_EQ(platform::ResolveDosPath("\\Sounds\\Piano.sbk"), home / "Sounds/Piano.sbk");
}

TEST_F(Paths, HostPathForWriteResolvesWhatExists) {
    EXPECT_EQ(platform::HostPathForWrite("C:\\SOUNDS\\New.SBK"), home / "Sounds/New.SBK");
    EXPECT_EQ(platform::HostPathForWrite("C:\\SOUNDS\\NEWDIR\\X.SBK"), home / "Sounds/NEWDIR/X.SBK");
    EXPECT_EQ(platform::HostPathForWrite("C:\\SOUNDS\\PIANO.SBK"), home / "Sounds/Piano.sbk");
    EXPECT_EQ(platform::HostPathForWrite("C:\\..\\..\\x"), home / "x");
    EXPECT_FALSE(platform::HostPathForWrite("Q:\\X"));
}

TEST_F(Paths, APathEndingInASeparatorNamesAFolderNeverAFile) {
    for (const char* file : {"C:\\SOUNDS\\PIANO.SBK\\", "C:\\SOUNDS\\PIANO.SBK/", "C:\\SOUNDS\\NEW.SBK\\"}) {
        EXPECT_FALSE(platform::ResolveDosPath(file)) << file;
        EXPECT_FALSE(platform::FileExists(file)) << file;
        EXPECT_FALSE(platform::HostPathForWrite(file)) << file;
    }
    EXPECT_FALSE(platform::ResolveDosPath((home / "Sounds/Piano.sbk/").string()));
    EXPECT_EQ(platform::ResolveDosPath("C:\\SOUNDS\\DRUMS\\"), home / "Sounds/Drums");
    EXPECT_EQ(platform::ResolveDosPath("C:\\"), home);
}

TEST_F(Paths, HostPathsBecomeDosPathsThroughTheLongestDrive) {
    EXPECT_EQ(platform::DosPathFor(home / "Sounds/Piano.sbk"), "C:\\Sounds\\Piano.sbk");
    EXPECT_EQ(platform::DosPathFor(home / "Sounds/./x/../Piano.sbk"), "C:\\Sounds\\Piano.sbk");
    EXPECT_EQ(platform::DosPathFor(home), "C:\\");
    EXPECT_EQ(platform::DosPathFor("/etc/hosts"), "Z:\\etc\\hosts");
    std::string beside = "Z:" + root.string() + "\\homeless";
    std::replace(beside.begin(), beside.end(), '/', '\\');
    EXPECT_EQ(platform::DosPathFor(root.string() + "/homeless"), beside)
        << "a folder that only begins like the home folder is not inside it";

    WriteFile("WINDOWS/DRIVES.INI", "[Drives]\nD=" + (home / "Sounds").string() + "/\n");
    EXPECT_EQ(platform::DosPathFor(home / "Sounds/Piano.sbk"), "D:\\Piano.sbk");
    EXPECT_EQ(platform::ResolveDosPath("d:\\piano.sbk"), home / "Sounds/Piano.sbk");
}

TEST_F(Paths, DrivesIniAddsReplacesAndRemovesDrives) {
    EXPECT_THAT(platform::ListDrives(), ElementsAre('C', 'Z'));
    WriteFile("WINDOWS/drives.ini", "[DRIVES]\n"
                                    "e=" +
                                        (home / "Sounds").string() +
                                        "\n"
                                        "C=" +
                                        (home / "Twice").string() +
                                        "\n"
                                        "Z=\n"
                                        "F=relative/folder\n"
                                        "Long=/tmp\n");
    EXPECT_THAT(platform::ListDrives(), ElementsAre('C', 'E'));
    EXPECT_EQ(platform::ResolveDosPath("C:\\Piano.sbk"), home / "Twice/Piano.sbk");
    EXPECT_EQ(platform::ResolveDosPath("E:\\DRUMS"), home / "Sounds/Drums");
    EXPECT_FALSE(platform::DosPathFor("/etc/hosts")) << "no drive covers it any more";
    fs::remove(windows / "drives.ini");
    EXPECT_THAT(platform::ListDrives(), ElementsAre('C', 'Z'));
}

TEST_F(Paths, ListsFoldersAndFilesSortedWithoutCase) {
    EXPECT_THAT(platform::ReadFolder("C:\\SOUNDS").folders, ElementsAre("ambient", "Drums"));
    const struct {
        const char* patterns;
        std::vector<std::string> expected;
    } cases[] = {
        {"*.sbk;*.AWB", {"bank.awb", "Piano.sbk", "Strings.SBK"}},
        {" *.WAV ; *.sbk ", {"Piano.sbk", "Strings.SBK"}},
        {"?iano.*", {"Piano.sbk"}},
        {"*.*", {"bank.awb", "Piano.sbk", "readme", "Strings.SBK"}},
        {"*", {"bank.awb", "Piano.sbk", "readme", "Strings.SBK"}},
        {"", {"bank.awb", "Piano.sbk", "readme", "Strings.SBK"}},
        {"s*s.sbk", {"Strings.SBK"}},
        {"*.wav", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ReadFolder("c:\\sounds", platform::PatternFilter(c.patterns)).files, c.expected)
            << c.patterns;
    }
    EXPECT_TRUE(platform::ReadFolder("C:\\NOPE", platform::PatternFilter("*.*")).files.empty());
    EXPECT_TRUE(platform::ReadFolder("C:\\SOUNDS\\PIANO.SBK").folders.empty());
}

TEST_F(Paths, ReadsAFolderOnceWithItsIdentity) {
    fs::create_directory_symlink(home / "Sounds/Drums", home / "Sounds/Linked");
    fs::create_symlink(home / "Sounds/Piano.sbk", home / "Sounds/Alias.sbk");
    fs::create_symlink(home / "Sounds/Gone.sbk", home / "Sounds/Dangling.sbk");
    ASSERT_EQ(mkfifo((home / "Sounds/pipe.sbk").c_str(), 0600), 0);

    const platform::FolderContents sounds =
        platform::ReadFolder("C:\\SOUNDS", platform::PatternFilter("*.sbk"));
    EXPECT_EQ(sounds.status, platform::FolderStatus::Read);
    EXPECT_THAT(sounds.folders, ElementsAre("ambient", "Drums", "Linked")) << "links to folders are folders";
    EXPECT_THAT(sounds.files, ElementsAre("Alias.sbk", "Piano.sbk", "Strings.SBK"))
        << "no dangling link, no pipe, no hidden file";
    EXPECT_THAT(platform::ReadFolder("c:\\sounds").files,
                ElementsAre("Alias.sbk", "bank.awb", "Piano.sbk", "readme", "Strings.SBK"));

    const auto drums = platform::ReadFolder("C:\\SOUNDS\\DRUMS");
    const auto linked = platform::ReadFolder("C:\\SOUNDS\\LINKED");
    EXPECT_EQ(linked.status, platform::FolderStatus::Read);
    EXPECT_EQ(std::pair(drums.device, drums.inode), std::pair(linked.device, linked.inode));
    EXPECT_NE(drums.inode, sounds.inode);

    EXPECT_EQ(platform::ReadHostFolder(home / "Sounds").files.size(), 5u) << "host folders read the same way";
    for (const char* missing : {"C:\\NOPE", "Q:\\SOUNDS", "C:\\SOUNDS\\PIANO.SBK", "C:\\SOUNDS\\PIPE.SBK"}) {
        EXPECT_EQ(platform::ReadFolder(missing).status, platform::FolderStatus::Missing) << missing;
    }
    fs::permissions(home / "Sounds/ambient", fs::perms::none);
    if (geteuid() != 0) { // root reads everything
        EXPECT_EQ(platform::ReadFolder("C:\\SOUNDS\\AMBIENT").status, platform::FolderStatus::Unreadable);
    }
    fs::permissions(home / "Sounds/ambient", fs::perms::owner_all);
    EXPECT_TRUE(platform::SameDosName("Piano.SBK", "PIANO.sbk"));
    EXPECT_FALSE(platform::SameDosName("Piano.SBK", "Piano.SB"));
}

TEST_F(Paths, FileExistsOnlyForFilesThatOpen) {
    EXPECT_TRUE(platform::FileExists("C:\\SOUNDS\\PIANO.SBK"));
    EXPECT_FALSE(platform::FileExists("C:\\SOUNDS\\DRUMS"));
    EXPECT_FALSE(platform::FileExists("C:\\SOUNDS\\NOPE.SBK"));
    ASSERT_EQ(mkfifo((home / "Sounds/pipe.sbk").c_str(), 0600), 0);
    EXPECT_FALSE(platform::FileExists("C:\\SOUNDS\\PIPE.SBK"))
        << "a named pipe is no file, and never waited for";
    fs::permissions(home / "Sounds/Strings.SBK", fs::perms::none);
    if (geteuid() != 0) { // root opens everything
        EXPECT_FALSE(platform::FileExists("C:\\SOUNDS\\STRINGS.SBK"));
    }
}

TEST_F(Paths, DeletesFilesButNeverFolders) {
    EXPECT_TRUE(platform::DeleteFile("C:\\SOUNDS\\BANK.AWB"));
    EXPECT_FALSE(fs::exists(home / "Sounds/bank.awb"));
    EXPECT_FALSE(platform::DeleteFile("C:\\SOUNDS\\BANK.AWB"));
    EXPECT_FALSE(platform::DeleteFile("C:\\SOUNDS\\DRUMS"));
    EXPECT_TRUE(fs::is_directory(home / "Sounds/Drums"));
}

TEST_F(Paths, DirectoriesComeFromTheEnvironment) {
    EXPECT_EQ(platform::ApplicationDirectory(), "C:\\KESTRAVO");
    EXPECT_EQ(platform::WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(platform::TempDirectory(), "Z:\\tmp");
    SetEnvironment("TEMP", (home / "Temp").string());
    EXPECT_EQ(platform::TempDirectory(), "C:\\Temp");
    SetEnvironment("KESTRAVO_HOME", home.string() + "/");
    EXPECT_EQ(platform::ApplicationDirectory(), "C:");

    SetEnvironment("WINDIR", std::nullopt);
    const fs::path standard = home / ".local/share/kestravo/windows";
    EXPECT_EQ(platform::WindowsDirectoryHost(), standard);
    EXPECT_TRUE(fs::is_directory(standard)) << "created on use";
    EXPECT_EQ(platform::WindowsDirectory(), "C:\\.local\\share\\kestravo\\windows");
}

TEST_F(Paths, WithoutKestravoHomeTheProgramFolderIsTheApplicationDirectory) {
    SetEnvironment("KESTRAVO_HOME", std::nullopt);
    EXPECT_EQ(platform::ApplicationDirectoryHost(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST_F(Paths, HostileTextNeverEscapesOrCrashes) {
    std::string deep = "C:";
    for (int i = 0; i < 5000; ++i) {
        deep += "\\..";
    }
    EXPECT_EQ(platform::ResolveDosPath(deep + "\\SOUNDS"), home / "Sounds");
    std::string binary = "C:\\";
    for (int byte = 1; byte < 256; ++byte) {
        binary.push_back(static_cast<char>(byte));
    }
    EXPECT_FALSE(platform::ResolveDosPath(binary));
    EXPECT_FALSE(platform::FileExists(std::string(70000, 'A')));
    EXPECT_TRUE(platform::ReadFolder("C:\\SOUNDS", platform::PatternFilter(std::string(5000, '*') + "x"))
                    .files.empty());
}

// A path the host cannot name is refused whole, for reading and for writing: cut to what fits, it
// could name another file.
TEST_F(Paths, PathsTheHostCannotNameAreRefusedNotCut) {
    const std::string tooLongName(NAME_MAX + 1, 'A');
    std::string manyFolders = "C:";
    while (manyFolders.size() < PATH_MAX) {
        manyFolders += "\\FOLDER";
    }
    std::string manyHostFolders = home.string();
    while (manyHostFolders.size() < PATH_MAX) {
        manyHostFolders += "/folder";
    }
    const std::string refused[] = {
        "C:\\SOUNDS\\" + tooLongName,
        "C:\\SOUNDS\\" + tooLongName + "\\..\\PIANO.SBK", // even where ".." takes it away again
        manyFolders + "\\PIANO.SBK",
        (home / "Sounds" / tooLongName).string(),
        manyHostFolders + "/piano.sbk",
        "SOUNDS\\" + tooLongName, // from the application directory
    };
    for (const auto& path : refused) {
        EXPECT_FALSE(platform::ResolveDosPath(path)) << path.size();
        EXPECT_FALSE(platform::HostPathForWrite(path)) << path.size();
        EXPECT_FALSE(platform::FileExists(path)) << path.size();
    }
    const std::string longestName(NAME_MAX, 'A');
    EXPECT_EQ(platform::HostPathForWrite("C:\\SOUNDS\\" + longestName), home / "Sounds" / longestName);
}

} // namespace
