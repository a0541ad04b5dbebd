// kestravo's own options, run as a user runs them from a shell where no display is reachable: help
// and version answer without one, an option the program does not know is refused.
#include "tests/program/program_process.h"
#include "tests/support/child_process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string errors;
};

// `platform` is Qt's platform for the run: "xcb" without $DISPLAY fails at once where a window is made.
Answer RunProgram(const std::vector<std::string>& arguments, const char* platform, const fs::path& folder) {
    const fs::path out = folder / "out.txt";
    const fs::path errors = folder / "errors.txt";
    const fs::path program = programtest::BuiltProgram();
    const auto status = testsupport::RunInChild(
        [&] {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("QT_QPA_PLATFORM", platform, 1);
            ::setenv("HOME", folder.c_str(), 1);
            ::setenv("WINDIR", (folder / "windows").c_str(), 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            std::vector<std::string> words{program.string()};
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (auto& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            return 127;
        },
        testsupport::kConditionLimit);
    return {status, programtest::ReadWhole(out), programtest::ReadWhole(errors)};
}

TEST(ProgramCommandLine, HelpAndVersionNeedNoDisplayAndUnknownOptionsAreRefused) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path folder = scratch.path().toStdString();
    const struct {
        std::vector<std::string> arguments;
        const char* platform;
        int status;
        std::string out;    // found in the standard output
        std::string errors; // found in the error output
    } cases[] = {
        {{"--help"}, "xcb", 0, "Usage: kestravo [BANK.AWB]\n", ""},
        {{"--help"}, "xcb", 0, "kestravo --export-sf2 BANK.AWB OUT.SF2\n", ""},
        {{"-h"}, "xcb", 0, "Usage: kestravo [BANK.AWB]\n", ""},
        {{"--version"}, "xcb", 0, "kestravo 2.49\n", ""},
        {{"--bogus"}, "xcb", 2, "", "kestravo: unknown option --bogus\n"},
        {{"C:\\BANK.AWB", "--bogus"}, "xcb", 2, "", "kestravo: unknown option --bogus\n"},
        // Single-dash options are Qt's first; what Qt does not take is refused before any window.
        {{"-x"}, "offscreen", 2, "", "kestravo: unknown option -x\n"},
        {{"--export-sf2"}, "xcb", 2, "", "usage: kestravo --export-sf2 BANK.AWB OUT.SF2"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.arguments.front() + (c.arguments.size() > 1 ? " ..." : "");
        const Answer answer = RunProgram(c.arguments, c.platform, folder);
        EXPECT_EQ(answer.status, c.status) << shown << "\n" << answer.errors;
        EXPECT_NE(answer.out.find(c.out), std::string::npos) << shown << "\n" << answer.out;
        EXPECT_NE(answer.errors.find(c.errors), std::string::npos) << shown << "\n" << answer.errors;
        if (c.status == 0) {
            EXPECT_EQ(answer.errors, "") << shown;
        }
    }
}

} // namespace
