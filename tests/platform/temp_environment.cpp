/*
 * Builds a throwaway home with Windows and application folders before each test and points the
 * environment at it. Environment changes go through the scratch folder object, which must
 * therefore exist from the start of SetUp until TearDown resets it.
 */
#include "tests/platform/temp_environment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TempEnvironment::SetUp() {
    scratch_.emplace();
    root = scratch_->Path();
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
    // A test may take the owner's rights away; the folder must still go.
    std::error_code error;
    // Takes an error code instead of throwing, so the reset below runs even if this fails.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    scratch_.reset();
}

void TempEnvironment::SetEnvironment(const char* name, const std::optional<std::string>& value) {
    scratch_->SetEnvironment(name, value);
}

fs::path TempEnvironment::WriteFile(const std::string& relative, const std::string& bytes) const {
    const fs::path path = home / relative;
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

fs::path TempEnvironment::MakeFolder(const std::string& relative) const {
    const fs::path path = home / relative;
    fs::create_directories(path);
    return path;
}

std::string TempEnvironment::ReadFile(const fs::path& path) const {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
