#include "temp_environment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TempEnvironment::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "kestravo-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    home = root / "home";
    windows = home / "WINDOWS";
    app = home / "KESTRAVO";
    fs::create_directories(windows);
    fs::create_directories(app);
    SetEnvironment("HOME", home.string());
    SetEnvironment("WINDIR", windows.string());
    SetEnvironment("KESTRAVO_HOME", app.string());
    SetEnvironment("TEMP", std::nullopt);
    SetEnvironment("TMPDIR", std::nullopt);
}

void TempEnvironment::TearDown() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
}

void TempEnvironment::SetEnvironment(const char* name, const std::optional<std::string>& value) {
    if (saved_.count(name) == 0) {
        const char* old = std::getenv(name);
        saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
    }
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

fs::path TempEnvironment::WriteFile(const std::string& relative, const std::string& bytes) const {
    const fs::path path = home / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

fs::path TempEnvironment::MakeFolder(const std::string& relative) const {
    const fs::path path = home / relative;
    fs::create_directories(path);
    return path;
}

std::string TempEnvironment::ReadFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
