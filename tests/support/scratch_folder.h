#pragma once
// The one scratch home of the tests: a fresh folder under $TMPDIR (or /tmp), removed with everything
// in it when the object goes. WINDIR points to its "windows" folder and KESTRAVO_HOME to the folder
// itself, so that nothing touches the user's home or Windows directory, and the system's General
// MIDI SoundFont is hidden from the simulated card; every variable it changes
// (these and the ones set through SetEnvironment) has its old value back when it goes.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace testsupport {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestravo-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        path_ = pattern;
        std::filesystem::create_directories(path_ / "windows");
        SetEnvironment("WINDIR", (path_ / "windows").string());
        SetEnvironment("KESTRAVO_HOME", path_.string());
        // The card's bank 0 comes only from what a test configures, not from the machine.
        SetEnvironment("KESTRAVO_GM_SOUNDFONT", "");
    }
    ~ScratchFolder() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A host path ("/...") inside the folder, as the library's file operations accept it.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Sets (or with nullopt removes) a variable until the folder goes.
    void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::filesystem::path path_;
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace testsupport
