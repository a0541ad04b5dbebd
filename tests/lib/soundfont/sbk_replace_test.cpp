// Writing SBK files through the platform's replace: a reader never sees half a file, a planted name
// is never followed, a read-only file stays, a kill leaves the old file or the new and nothing else.
#include "lib/soundfont/sbk_files.h"
#include "tests/support/child_process.h"
#include "tests/support/kill_during_writes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait_until.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// Each test writes OUT.SBK from a short and a long WAV file and compares it byte for byte with
// what one undisturbed write gives. The samples differ in number and value, so a mix of the two
// matches neither.
class SbkReplace : public ::testing::Test {
protected:
    SbkReplace() {
        WriteBytes(shortWav, BuildWav({.channels = 1}, Pcm16(std::vector<int16_t>(2000, 5))));
        WriteBytes(longWav, BuildWav({.channels = 1}, Pcm16(std::vector<int16_t>(300000, 7))));
    }

    // The file written from the WAV file, as one writer alone leaves it.
    Bytes Written(const std::string& wav) {
        const std::string alone = folder.File("ALONE.SBK");
        // The preset name and the mode must be the ones the tests use, since the comparison covers
        // every byte of the file.
        EXPECT_EQ(WriteSbkFile(alone.c_str(), wav.c_str(), "WAVE", 1), 0);
        Bytes bytes = ReadBytes(alone);
        // Removed so that it does not turn up when a test lists the folder's names.
        std::filesystem::remove(alone);
        return bytes;
    }

    // Must stay the first member: the paths below are made from it, and members are initialised in
    // the order of their declaration.
    ScratchFolder folder;
    const std::string shortWav = folder.File("SHORT.WAV");
    const std::string longWav = folder.File("LONG.WAV");
    const std::string out = folder.File("OUT.SBK");
};

TEST_F(SbkReplace, ReadersSeeOneWritersWholeFileWhileTwoProcessesWriteIt) {
    const Bytes shortFile = Written(shortWav);
    const Bytes longFile = Written(longWav);
    // The output must exist before the reading starts, or an early read would find no file and
    // count as half a file.
    ASSERT_EQ(WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1), 0);
    Child first([&] {
        // The loop has no way out, so this child writes until it is ended from outside.
        while (true) {
            WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1);
        }
        return 0;
    });
    Child second([&] {
        while (true) {
            WriteSbkFile(out.c_str(), longWav.c_str(), "WAVE", 1);
        }
        return 0;
    });
    // Read back to back until the file was seen to change from one writer's to the other's often
    // enough to have been read during many replaces.
    int reads = 0;
    int halfFiles = 0;
    int changes = 0;
    const Bytes* previous = nullptr;
    const bool sawReplaces = WaitUntil(
        [&] {
            const Bytes seen = ReadBytes(out);
            ++reads;
            // The pointer says whose file was read. Null means the bytes match neither writer's
            // file.
            const Bytes* whole = seen == shortFile ? &shortFile : seen == longFile ? &longFile : nullptr;
            if (whole == nullptr) {
                ++halfFiles;
            } else {
                // Only a step from one writer's whole file to the other's counts: short, short,
                // long, short gives 2. A read that matches neither leaves `previous` as it was.
                changes += previous != nullptr && previous != whole ? 1 : 0;
                previous = whole;
            }
            return changes >= 20;
        },
        kConditionLimit, [] {});
    // Without enough changes, a count of no half files would prove little.
    EXPECT_TRUE(sawReplaces) << changes << " changes in " << reads << " reads";
    EXPECT_EQ(halfFiles, 0) << "of " << reads << " reads";
}

TEST_F(SbkReplace, APlantedLinkAtAnyNameBesideTheOutputIsNotFollowed) {
    const std::string victim = folder.File("VICTIM.TXT");
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    // A writer that opened either of these names for its temporary data would write through the
    // link into the victim.
    std::filesystem::create_symlink(victim, out + ".part");
    std::filesystem::create_symlink(victim, out + ".tmp");
    EXPECT_EQ(WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1), 0);
    EXPECT_EQ(ReadBytes(victim), (Bytes{'k', 'e', 'e', 'p'}));
    // A planted link that was renamed onto the output would leave a link here.
    EXPECT_FALSE(std::filesystem::is_symlink(out));
    EXPECT_EQ(ReadBytes(out), Written(shortWav));
}

TEST_F(SbkReplace, AReadOnlyFileOrAFolderNameIsNotReplaced) {
    WriteBytes(out, {'o', 'l', 'd'});
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                          std::filesystem::perms::others_read;
    std::filesystem::permissions(out, readOnly);
    // On POSIX a rename needs write permission for the folder, not for the file it replaces. The
    // folder is writable here, so the refusal has to come from the writer itself.
    EXPECT_EQ(WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1), 1) << "cannot be created";
    EXPECT_EQ(ReadBytes(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(std::filesystem::status(out).permissions(), readOnly);
    // A path ending in a separator names a folder: no file is opened or made under that name.
    std::filesystem::permissions(out, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::vector<uint8_t> buffer(6350);
    EXPECT_EQ(GetSbkInstruments((out + "/").c_str(), buffer.data(), 6350), 1u);
    // The same path without the separator is a good WAV file, so the separator alone causes the 0.
    EXPECT_EQ(TestWaveFileAt((shortWav + "/").c_str(), 1), 0);
    EXPECT_EQ(WriteSbkFile((folder.File("NEW.SBK") + "/").c_str(), shortWav.c_str(), "WAVE", 1), 1);
    // Checked without the separator, since a writer that dropped it would have made the file under
    // this name.
    EXPECT_FALSE(std::filesystem::exists(folder.File("NEW.SBK")));
}

TEST_F(SbkReplace, KillDuringWritesLeavesTheOldFileOrTheNewAndNothingElse) {
    const Bytes shortFile = Written(shortWav);
    const Bytes longFile = Written(longWav);
    ASSERT_EQ(WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1), 0);
    const int broken = KillWhileWriting(
        25,
        [&](int round) {
            // Even rounds write the short file and odd rounds the long one, so a write can meet
            // the other one's content and a mix would show.
            WriteSbkFile(out.c_str(), (round % 2 == 0 ? shortWav : longWav).c_str(), "WAVE", 1);
        },
        [&] {
            const Bytes seen = ReadBytes(out);
            return seen == shortFile || seen == longFile;
        });
    EXPECT_EQ(broken, 0);
    const std::vector<std::string> expected(
        std::vector<std::string>{"LONG.WAV", "OUT.SBK", "SHORT.WAV", "windows"});
    // Temporaries are left out of this list, because a killed writer cannot remove its own.
    EXPECT_EQ(NamesInBesidesReplaceTemporaries(folder.Path()), expected) << "a name that nothing removes";
    EXPECT_EQ(RunInChild([&] { return WriteSbkFile(out.c_str(), shortWav.c_str(), "WAVE", 1); },
                         std::chrono::seconds(10)),
              0);
    // Now all names count: after one undisturbed write no temporary may be left from the killed
    // ones.
    EXPECT_EQ(NamesIn(folder.Path()),
              (std::vector<std::string>{"LONG.WAV", "OUT.SBK", "SHORT.WAV", "windows"}));
}

} // namespace
