#pragma once
// The program as a process of its own, started as a user starts it, in a private home: drive C: and
// the Windows directory there, an application directory with the shipped data and nothing else
// (the program finds its libraries and the card in its own folder), Qt's offscreen platform. What it
// shows the user is written to its error output (the kestravo.prompts log), which the tests read.
#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace programtest {

namespace fs = std::filesystem;

inline fs::path BuiltProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";
}

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// home/windows and home/KESTRAVO (KESTRAVO.DAT and the help of the build); the card plays nowhere.
inline void LayOutHome(const fs::path& home) {
    const fs::path built = BuiltProgram().parent_path();
    fs::create_directories(home / "windows");
    fs::create_directories(home / "KESTRAVO");
    fs::create_directories(home / "TEMP");
    fs::copy_file(built / "KESTRAVO.DAT", home / "KESTRAVO" / "KESTRAVO.DAT");
    fs::copy(built / "help", home / "KESTRAVO" / "help", fs::copy_options::recursive);
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary) << "[AWE32]\r\nAudio=none\r\n";
}

class ProgramProcess {
public:
    ProgramProcess(const fs::path& program, const fs::path& home, const std::vector<std::string>& arguments = {})
        : errors_(FreshErrorsFile(home)),
          child_([program, home, arguments, errors = errors_] {
              ::setenv("HOME", home.c_str(), 1);
              ::setenv("WINDIR", (home / "windows").c_str(), 1);
              ::setenv("KESTRAVO_HOME", (home / "KESTRAVO").c_str(), 1);
              ::setenv("TEMP", (home / "TEMP").c_str(), 1);
              ::setenv("KESTRAVO_GM_SOUNDFONT", "", 1);
              ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
              ::setenv("QT_LOGGING_RULES", "kestravo.prompts.info=true", 1);
              const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
              ::dup2(fd, 2);
              std::vector<std::string> words{program.string()};
              words.insert(words.end(), arguments.begin(), arguments.end());
              std::vector<char*> argv;
              for (auto& word : words)
                  argv.push_back(word.data());
              argv.push_back(nullptr);
              ::execv(program.c_str(), argv.data());
              return 127;
          }) {}

    // What the program wrote to its error output so far.
    std::string Said() const { return ReadWhole(errors_); }
    bool WaitUntilSaid(const std::string& text) const {
        return testsupport::WaitUntil([&] { return Said().find(text) != std::string::npos; });
    }
    void Signal(int signal) const { ::kill(child_.Pid(), signal); }
    // The exit status (-1 when a signal ended it), nullopt when it still runs after the long limit.
    std::optional<int> Wait() { return child_.Wait(testsupport::kConditionLimit); }

private:
    // Removed before the start, so that nothing said by an earlier run is read as said by this one.
    static fs::path FreshErrorsFile(const fs::path& home) {
        const fs::path errors = home / "errors.txt";
        fs::remove(errors);
        return errors;
    }
    fs::path errors_;
    testsupport::Child child_;
};

} // namespace programtest
