// The package installs a program that runs from wherever it is unpacked: started like a double click
// on a bank file, it opens the bank, keeps what it writes in the user's folders and writes nothing
// into its own tree.
#include "tests/support/run_program.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The unpacked program starts from a cold cache on a loaded machine: only a hang takes this long.
constexpr std::chrono::seconds kProgramLimit{60};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file and folder of a tree with its size and time of change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        files[fs::relative(entry.path(), root).string()] = {size, entry.last_write_time()};
    }
    return files;
}

class Package : public ::testing::Test {
protected:
    // One package for every case: built from this build and unpacked once.
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-deb", "cpack"})
            if (!testsupport::FindProgram(tool)) {
                skipReason =
                    std::string(tool) + " is not installed: the package cannot be built or unpacked here";
                return;
            }
        std::string pattern = (fs::temp_directory_path() / "kestravo-package-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        scratch = pattern;
        root = scratch / "root";
        const fs::path log = scratch / "cpack.log";
        if (testsupport::RunProgram({"cpack", "--config",
                                     std::string(KESTRAVO_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                     (scratch / "package").string()},
                                    log) != 0) {
            failure = "cpack failed: " + ReadFile(log);
            return;
        }
        fs::path deb;
        for (const auto& entry : fs::directory_iterator(scratch / "package"))
            if (entry.path().extension() == ".deb")
                deb = entry.path();
        if (deb.empty() || testsupport::RunProgram({"dpkg-deb", "-x", deb.string(), root.string()}, log) != 0)
            failure = "no package to unpack: " + ReadFile(log);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }

    void SetUp() override {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_FALSE(scratch.empty());
        ASSERT_TRUE(failure.empty()) << failure;
        home = scratch / ("home-" + std::to_string(++homes));
        fs::create_directories(home / "banks");
        // The test machine may have no host sequencer for the SysEx driver's PENTORIX port: it
        // listens on the loopback, so that no question about the missing device waits for a user.
        const fs::path windows = home / ".local/share/kestravo/windows";
        fs::create_directories(windows);
        std::ofstream(windows / "SYSTEM.INI") << "[Pentorix.drv]\r\nInput=loopback\r\n";
    }

    // Starts the unpacked program with the file as its argument in a home of its own, as the
    // desktop starts it, and ends it as the desktop does at log out once it has started.
    void RunUnpackedProgramOn(const fs::path& file) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const char* name : {"WINDIR", "KESTRAVO_HOME", "XDG_CONFIG_HOME", "TEMP", "TMPDIR"})
                ::unsetenv(name);
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::chdir(home.c_str());
            const std::string program = (root / "usr/bin/kestravo").string();
            ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const fs::path winIni = home / ".local/share/kestravo/windows/WIN.INI";
        const bool started = testsupport::WaitUntil([&] { return fs::exists(winIni); }, kProgramLimit);
        ::kill(child, SIGTERM);
        int status = 0;
        const bool ended =
            testsupport::WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kProgramLimit);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ASSERT_TRUE(started) << "the unpacked program wrote no WIN.INI";
        ASSERT_TRUE(ended) << "the unpacked program did not end on SIGTERM";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    static inline std::string skipReason, failure;
    static inline fs::path scratch, root;
    static inline int homes = 0;
    fs::path home;
};

TEST_F(Package, UnpackedProgramOpensABankAndWritesOnlyIntoTheUsersFolders) {
    testsupport::SbkBuilder().AddPreset("Grand Piano", 0, 0, 64).WriteTo(home / "banks" / "PIANO.SBK");
    const fs::path bank = home / "banks" / "SONG.AWB";
    std::ofstream(bank, std::ios::binary)
        << "[AWE]\r\nBank=0\r\nReverb=-1\r\nChorus=-1\r\nChorusFX=\r\nReverbFX=\r\n"
           "[Instrument-List]\r\n"
           "Instrument1=000:000 - C:\\banks\\PIANO.SBK/Grand Piano [000]\r\n";
    const auto before = Snapshot(root);

    RunUnpackedProgramOn(bank);

    // The bank was opened: it is the first recent file in the user's settings.
    const std::string settings = ReadFile(home / ".config/kestravo/KESTRAVO.INI");
    EXPECT_NE(settings.find("File1=C:\\BANKS\\SONG.AWB\r\n"), std::string::npos) << settings;
    EXPECT_TRUE(fs::exists(home / ".local/share/kestravo/windows/WIN.INI"));
    EXPECT_FALSE(fs::exists(root / "usr/share/kestravo/FX.DAT"));
    EXPECT_EQ(Snapshot(root), before) << "the program wrote into its own tree";
}

TEST_F(Package, DesktopEntryAndBankFileTypeAreValid) {
    const fs::path desktop = root / "usr/share/applications/kestravo.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    const std::string entry = ReadFile(desktop);
    EXPECT_NE(entry.find("Exec=kestravo %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-kestravo-bank;\n"), std::string::npos);
    if (testsupport::FindProgram("desktop-file-validate")) {
        EXPECT_EQ(
            testsupport::RunProgram({"desktop-file-validate", desktop.string()}, scratch / "validate.log"), 0)
            << ReadFile(home / "validate.log");
    }
    EXPECT_NE(ReadFile(root / "usr/share/mime/packages/kestravo-bank.xml").find("<glob pattern=\"*.awb\"/>"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(root / "usr/share/kestravo/KESTRAVO.MID")) << "the about box's music";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor" / name / "apps/kestravo.png")) << name;
    }
}

} // namespace
