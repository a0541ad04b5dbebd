// The one replace every writer uses: whole files or the old ones, no planted name followed, nothing
// replaced that the user may not write or that is no regular file, no temporaries left behind.
#include "platform/file_replace.h"
#include "platform/profile.h"
#include "platform/whole_file.h"
#include "tests/platform/temp_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/kill_during_writes.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileReplace : public TempEnvironment {
protected:
    // The name a replacement of `file` by process `pid` may give its temporary.
    static fs::path TemporaryOf(const fs::path& file, pid_t pid, unsigned serial) {
        return file.parent_path() / ("." + file.filename().string() + "." + std::to_string(pid) + "." +
                                     std::to_string(serial) + ".tmp");
    }
};

TEST_F(FileReplace, APlantedLinkIsNeverWrittenThrough) {
    const fs::path victim = WriteFile("VICTIM.TXT", "precious");
    const fs::path target = WriteFile("OUT.SBK", "old");
    // Links at the first names the writer's temporaries could take.
    const auto result = testsupport::RunInChild(
        [&] {
            for (unsigned serial = 0; serial < 60; ++serial) {
                fs::create_symlink(victim, TemporaryOf(target, getpid(), serial));
            }
            return platform::ReplaceFile(target, "new") ? 0 : 1;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(FileReplace, OnlyRegularFilesTheUserMayWriteAreReplaced) {
    const fs::path readOnly = WriteFile("READONLY.SBK", "kept");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path pipe = home / "PIPE.SBK";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const fs::path linkToPipe = home / "LINK.SBK";
    fs::create_symlink(pipe, linkToPipe);
    const fs::path folder = MakeFolder("FOLDER.SBK");
    for (const fs::path& target : {readOnly, pipe, linkToPipe, folder}) {
        // A pipe must neither be written to nor waited on.
        const auto replaced = testsupport::RunInChild(
            [&] { return platform::ReplaceFile(target, "x") ? 1 : 0; }, std::chrono::seconds(10));
        EXPECT_EQ(replaced, 0) << target;
    }
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_EQ(fs::status(readOnly).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(fs::is_symlink(linkToPipe));
    EXPECT_EQ(testsupport::NamesIn(home), (std::vector<std::string>{"FOLDER.SBK", "KESTRAVO", "LINK.SBK",
                                                                    "PIPE.SBK", "READONLY.SBK", "WINDOWS"}));
    // The profile functions write through the same replace: a read-only profile stays as it is.
    const fs::path profile = WriteFile("SBWIN.INI", "[AWE32]\r\nGM=C:\\GM.SBK\r\n");
    fs::permissions(profile, fs::perms::owner_read);
    EXPECT_FALSE(platform::WritePrivateProfileString("AWE32", "GM", "C:\\OTHER.SBK", profile.c_str()));
    EXPECT_EQ(ReadFile(profile), "[AWE32]\r\nGM=C:\\GM.SBK\r\n");
}

TEST_F(FileReplace, TemporariesOfProcessesThatAreGoneAreRemoved) {
    const fs::path target = WriteFile("SBWIN.INI", "[S]\r\n");
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    const fs::path stale = TemporaryOf(target, gone, 3);
    const fs::path live = TemporaryOf(target, 1, 0);         // its process runs
    const fs::path own = TemporaryOf(target, getpid(), 900); // another thread's, maybe
    const fs::path otherFile = TemporaryOf(home / "WIN.INI", gone, 0);
    const fs::path foreign = home / (".SBWIN.INI." + std::to_string(gone) + ".x.tmp");
    for (const fs::path& name : {stale, live, own, otherFile, foreign}) {
        WriteFile(name.filename().string(), "left");
    }
    ASSERT_TRUE(platform::ReplaceFile(target, "[S]\r\nK=1\r\n"));
    EXPECT_FALSE(fs::exists(stale));
    for (const fs::path& name : {live, own, otherFile, foreign}) {
        EXPECT_TRUE(fs::exists(name)) << name;
    }
}

TEST_F(FileReplace, KillDuringProfileWritesLeavesAWholeFileAndNoTemporaries) {
    const fs::path profile = WriteFile("SBWIN.INI", "[AWE32]\r\nGM=C:\\GM.SBK\r\n");
    const std::string padding(20000, 'p');
    const int broken = testsupport::KillWhileWriting(
        25,
        [&](int round) {
            const std::string key = "K" + std::to_string(round % 40);
            platform::WritePrivateProfileString("AWE32", key.c_str(), padding.c_str(), profile.c_str());
        },
        [&] {
            const auto text = platform::ReadRegularFile(profile, 1u << 24);
            return text && text->starts_with("[AWE32]\r\nGM=C:\\GM.SBK\r\n") && text->ends_with("\r\n");
        });
    EXPECT_EQ(broken, 0);
    const std::vector<std::string> expected{"KESTRAVO", "SBWIN.INI", "WINDOWS"};
    EXPECT_EQ(testsupport::NamesInBesidesReplaceTemporaries(home), expected) << "a name that nothing removes";
    // Whatever the kills left, the next write (by a process that has not written the file yet)
    // leaves nothing but the file.
    EXPECT_EQ(
        testsupport::RunInChild(
            [&] {
                return platform::WritePrivateProfileString("AWE32", "GM", "C:\\NEW.SBK", profile.c_str()) ? 0
                                                                                                          : 1;
            },
            std::chrono::seconds(10)),
        0);
    EXPECT_EQ(testsupport::NamesIn(home), expected);
}

} // namespace
