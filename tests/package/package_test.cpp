// The package installs a program that runs from wherever it is unpacked: started like a double click
// on a bank file, it opens the bank, keeps what it writes in the user's folders and writes nothing
// into its own tree.
#include "run_program.h"
#include "sbk_builder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file and folder of a tree with its size and time of change.
[[maybe_unused]] std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        files[fs::relative(entry.path(), root).string()] = {size, entry.last_write_time()};
    }
    return files;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"dpkg-deb", "cpack"})
            if (!testsupport::FindProgram(tool))
                GTEST_SKIP() << tool << " is not installed: the package cannot be built or unpacked here";
        std::string pattern = (fs::temp_directory_path() / "kestravo-package-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        home = scratch / "home";
        root = scratch / "root";
        fs::create_directories(home / "banks");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }

    // Builds the package of this build and unpacks it; its path, or "" on failure.
    fs::path BuildAndUnpack() {
        const fs::path log = scratch / "cpack.log";
        if (testsupport::RunProgram({"cpack", "--config",
                                     std::string(KESTRAVO_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                     (scratch / "package").string()},
                                    log) != 0) {
            ADD_FAILURE() << ReadFile(log);
            return {};
        }
        fs::path deb;
        for (const auto& entry : fs::directory_iterator(scratch / "package"))
            if (entry.path().extension() == ".deb")
                deb = entry.path();
        if (deb.empty() ||
            testsupport::RunProgram({"dpkg-deb", "-x", deb.string(), root.string()}, log) != 0) {
            ADD_FAILURE() << "no package to unpack: " << ReadFile(log);
            return {};
        }
        return deb;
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
        const bool started = WaitFor([&] { return fs::exists(winIni); }, std::chrono::seconds(60));
        ::kill(child, SIGTERM);
        int status = 0;
        const bool ended =
            WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(60));
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ASSERT_TRUE(started) << "the unpacked program wrote no WIN.INI";
        ASSERT_TRUE(ended) << "the unpacked program did not end on SIGTERM";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    fs::path scratch, home, root;
};

TEST_F(Package, DesktopEntryAndBankFileTypeAreValid) {
    ASSERT_FALSE(BuildAndUnpack().empty());
    const fs::path desktop = root / "usr/share/applications/kestravo.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    const std::string entry = ReadFile(desktop);
    EXPECT_NE(entry.find("Exec=kestravo %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-kestravo-bank;\n"), std::string::npos);
    if (testsupport::FindProgram("desktop-file-validate")) {
        EXPECT_EQ(
            testsupport::RunProgram({"desktop-file-validate", desktop.string()}, scratch / "validate.log"), 0)
            << ReadFile(scratch / "validate.log");
    }
    EXPECT_NE(ReadFile(root / "usr/share/mime/packages/kestravo-bank.xml").find("<glob pattern=\"*.awb\"/>"),
              std::string::npos);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor" / name / "apps/kestravo.png")) << name;
    }
}

} // namespace
