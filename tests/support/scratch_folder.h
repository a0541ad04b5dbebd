#pragma once
// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes. WINDIR
// and KESTRAVO_HOME point into it, so that nothing touches the user's home or Windows directory, and
// the system's General MIDI SoundFont is hidden from the simulated card.
#include <cstdlib>
#include <filesystem>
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
        ::setenv("WINDIR", (path_ / "windows").c_str(), 1);
        ::setenv("KESTRAVO_HOME", path_.c_str(), 1);
        // The card's bank 0 comes only from what a test configures, not from the machine.
        ::setenv("KESTRAVO_GM_SOUNDFONT", "", 1);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A host path ("/...") inside the folder, as the library's file operations accept it.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
