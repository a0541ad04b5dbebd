#pragma once
// A fresh folder per test, removed afterwards; WINDIR and KESTRAVO_HOME point into it so that no test
// touches the user's home.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestravo-sf-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(path_ / "windows");
        ::setenv("WINDIR", (path_ / "windows").c_str(), 1);
        ::setenv("KESTRAVO_HOME", path_.c_str(), 1);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A host path ("/...") inside the folder, as the library's file operations take it.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
