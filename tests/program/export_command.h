#pragma once
// `kestravo --export-sf2 BANK OUT` as a user runs it from a shell: the program next to the test, in
// a home of its own (drive C: is `home`, its Windows directory `home`/windows).
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace programtest {

struct ExportRun {
    int status = -1;  // the exit status, -1 when it did not end in time
    std::string said; // its error output
};

inline ExportRun RunExportCommand(const std::filesystem::path& home, const std::string& bank,
                                  const std::string& out) {
    namespace fs = std::filesystem;
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";
    const fs::path errors = home / "errors.txt";
    const auto status = testsupport::RunInChild(
        [&] {
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("WINDIR", (home / "windows").c_str(), 1);
            ::unsetenv("KESTRAVO_HOME");
            const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::execl(program.c_str(), program.c_str(), "--export-sf2", bank.c_str(), out.c_str(),
                    static_cast<char*>(nullptr));
            return 127;
        },
        std::chrono::seconds(60));
    std::ifstream in(errors, std::ios::binary);
    std::ostringstream said;
    said << in.rdbuf();
    return {status.value_or(-1), said.str()};
}

} // namespace programtest
